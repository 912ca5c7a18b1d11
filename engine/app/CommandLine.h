#pragma once
// The command line of the one binary. Every option, the engine's and the game's, is one
// entry of one table: its name, whether and what value it takes, its help line. Parsing
// is strict (plain decimal numbers, no leading spaces, no hex, no exponents), and the
// usage text is built from the same table. The game adds its own options with AddOption
// before parsing; a value of kind Integer or Number is checked here, so readers of
// AppConfig::Get may convert it without further checks.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/AppConfig.h"

namespace engine {

class CommandLine {
public:
    struct Option {
        // How a value is checked before it is accepted.
        enum class Kind {
            Text,     // any non-empty text
            Integer,  // a plain decimal integer ("12", "-3"), within [min, max]
            Number,   // a plain decimal number ("12", "0.5", "-1.25"), within [min, max]
        };
        using Apply = std::function<bool(const std::string& value, AppConfig& cfg, std::string& error)>;

        Option(std::string name_, bool takesValue_, std::string help_, std::vector<std::string> choices_ = {})
            : name(std::move(name_)), takesValue(takesValue_), help(std::move(help_)), choices(std::move(choices_)) {}

        std::string name;  // without dashes
        bool takesValue;
        std::string help;
        std::vector<std::string> choices;  // empty: any value of its kind
        Kind kind = Kind::Text;
        double min = 0, max = 0;  // Integer / Number: inclusive bounds (both 0: no bounds)
        // Non-empty: the value may be left out; "--name" alone means this value, and a value
        // is then given only as "--name=VALUE".
        std::string implicitValue;
        std::string valueName = "VALUE";  // in the usage text
        // Stores a checked value; empty: into AppConfig::extra under the name. Returns false
        // with `error` set when the value is refused.
        Apply apply;
    };
    // Adds an option, or replaces the one of the same name.
    static void AddOption(Option o);
    // Every option, in the order of the usage text (for generated documentation).
    static const std::vector<Option>& Options();
    // Returns 0 when parsed; 1 when --help was asked for; 2 on a bad argument (message in
    // `error`).
    static int Parse(int argc, const char* const* argv, AppConfig& out, std::string& error);
    static std::string Usage();

    // Strict readers: the whole text, digits only (a leading '-' where signed), in decimal.
    static bool ParseInteger(const std::string& s, long long& out);
    static bool ParseUnsigned(const std::string& s, std::uint64_t& out);
    static bool ParseNumber(const std::string& s, double& out);  // digits, optional ".digits"
};

}  // namespace engine
