// The framework's logging and assertion facade.
//
// Framework, module and game code report through Quorvix::Debug rather than the platform log, so
// that the shipped configuration silences all of it in one place. In the development
// configuration (built with BR_DEV_LOGS, or switched on at run time for `--dev`) every report is
// written to standard error behind logPrefix, at the severity of the operation. A failed
// assertion is reported at error severity and, by default, never stops anything. Tests capture
// every call by installing a sink (ScopedCapture), whatever the configuration.
//
// A failed assertion is also handed to the assertion handler, when one is set (SetAssertHandler):
// the test runner sets one that fails the running test, so an assertion a test did not expect
// cannot pass unnoticed. A test that provokes assertions on purpose captures them with
// ScopedCapture(Debug::Assertions::Expected); the handler is not called while such a capture lives.
#pragma once

#include <concepts>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class Object;
}

namespace Quorvix {

class Debug {
public:
    enum class Severity { Log, Warning, Error, Assert };

    // One call of the facade as a sink sees it: the message as given (no prefix) and a short
    // description of the context ("Object/Type"), empty when none was given.
    struct Report {
        Severity severity;
        std::string message;
        std::string context;
    };
    using Sink = std::function<void(const Report&)>;
    using AssertHandler = std::function<void(const Report&)>;
    // Whether a capture takes failed assertions as the expected outcome of the code under test.
    enum class Assertions { Unexpected, Expected };

    // The prefix of the facade's log lines.
    static inline const std::string logPrefix = "[QRVX] ";

    template <class M>
    static void Log(const M& message, const engine::Object* context = nullptr) {
        Emit(Severity::Log, ToText(message), context);
    }
    template <class M>
    static void LogWarning(const M& message, const engine::Object* context = nullptr) {
        Emit(Severity::Warning, ToText(message), context);
    }
    template <class M>
    static void LogError(const M& message, const engine::Object* context = nullptr) {
        Emit(Severity::Error, ToText(message), context);
    }
    static void Assert(bool condition) {
        if (!condition) Emit(Severity::Assert, std::string(), nullptr);
    }
    template <class M>
    static void Assert(bool condition, const M& message, const engine::Object* context = nullptr) {
        if (!condition) Emit(Severity::Assert, ToText(message), context);
    }

    // Development output on standard error; off in the shipped configuration.
    static void SetDevelopmentOutput(bool enabled);
    static bool DevelopmentOutput();

    // Replaces the sink and returns the previous one; an empty sink restores the default.
    static Sink SetSink(Sink sink);
    // Replaces the assertion handler and returns the previous one; empty: assertions only report.
    static AssertHandler SetAssertHandler(AssertHandler handler);

    // Collects every report made while it lives; restores the previous sink afterwards.
    class ScopedCapture {
    public:
        explicit ScopedCapture(Assertions assertions = Assertions::Unexpected);
        ~ScopedCapture();
        ScopedCapture(const ScopedCapture&) = delete;
        ScopedCapture& operator=(const ScopedCapture&) = delete;
        const std::vector<Report>& Reports() const { return reports_; }
        // The messages of the reports of one severity, in order.
        std::vector<std::string> Messages(Severity severity) const;
        void Clear() { reports_.clear(); }

    private:
        std::vector<Report> reports_;
        Sink previous_;
        Assertions assertions_;
    };

    template <class M>
    static std::string ToText(const M& message) {
        if constexpr (std::is_convertible_v<const M&, std::string_view>) {
            return std::string(std::string_view(message));
        } else if constexpr (std::is_same_v<M, bool>) {
            return message ? "True" : "False";
        } else {
            std::ostringstream out;
            out << message;
            return out.str();
        }
    }

private:
    static void Emit(Severity severity, std::string message, const engine::Object* context);
};

}  // namespace Quorvix
