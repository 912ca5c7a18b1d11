// The game's version string, shown in the settings and written to the log at start.
namespace game {
const char* Version() { return "0.1.0"; }
}  // namespace game
