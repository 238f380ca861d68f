/*
 * Both AddProgressionEvent overloads meet in the private Send, which builds the parameters and
 * returns the channel's answer.
 */
#include "sdk/analytics/progression_sdk.h"

namespace sdk {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value cast from outside the three enumerators, which is then recorded as
    // "start".
    return "start";
}

bool ProgressionSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
    return Send(status, progression, std::nullopt);
}

bool ProgressionSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression,
                                         int score) {
    return Send(status, progression, score);
}

bool ProgressionSdk::Send(ProgressionStatus status, const std::string& progression,
                          std::optional<int> score) {
    engine::Json params = {{"status", ProgressionStatusName(status)}, {"progression", progression}};
    // The key is left out when there is no score, so a score of 0 stays distinct from none.
    if (score) params["score"] = *score;
    return channel_.Send(kProgressionEvent, std::move(params));
}

}  // namespace sdk
