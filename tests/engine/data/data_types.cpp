/*
 * Registers an asset, a record and a component under names of their own, such as "CoreSettings"
 * for Settings, and ties each setting's name to a member. The loader tests expect these strings in
 * error messages, so a renamed type or field has to be changed there as well.
 */
#include "data_types.h"

#include "engine/core/type_builder.h"

namespace datatest {

ENGINE_DEFINE_TYPE(Tuning, "CoreTuning") {
    type.Field("speed", &Tuning::speed);
    type.Field("names", &Tuning::names);
}

ENGINE_DEFINE_TYPE(Span, "CoreSpan") {
    type.Field("min", &Span::min);
    type.Field("max", &Span::max);
}

ENGINE_DEFINE_TYPE(Settings, "CoreSettings") {
    // The test for an unknown field expects the words "known: speed", so this name has to come
    // first in the list that the message prints.
    type.Field("speed", &Settings::speed)
        .Field("count", &Settings::count)
        .Field("flag", &Settings::flag)
        .Field("label", &Settings::label)
        .Field("offset", &Settings::offset)
        .Field("turn", &Settings::turn)
        .Field("tint", &Settings::tint)
        .Field("mood", &Settings::mood)
        .Field("span", &Settings::span)
        .Field("target", &Settings::target)
        .Field("peer", &Settings::peer)
        .Field("anchor", &Settings::anchor)
        .Field("points", &Settings::points)
        .Field("tuning", &Settings::tuning)
        .Field("spawn", &Settings::spawn)
        .Field("onFire", &Settings::onFire)
        .Method("Bump", &Settings::Bump)
        .Method("Fire", &Settings::Fire);
}

}  // namespace datatest
