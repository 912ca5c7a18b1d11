// manpage <out-file>
// Writes the game's manual page (roff, section 6) with one entry per command-line option,
// taken from the option table after the game has registered its own, exactly as the
// binary does before it parses its arguments.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/examples/Examples.h"
#include "game/GameSetup.h"

#ifndef VOLLEY_VERSION
// Used when the build defines no version. It has to be a string literal, because the .TH line
// joins it to its neighbours at compile time.
#define VOLLEY_VERSION "unknown"
#endif

namespace {

// Plain text for roff: backslashes and dashes escaped, no line starting as a request.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Working one character at a time keeps the added backslashes from being escaped again:
        // "data-dir" becomes "data\-dir".
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // The zero-width \& makes the dot or quote no longer the first character of the line. It is
    // added after the loop so that its own backslash stays as it is.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// Builds one tagged paragraph: the option in bold on the tag line, then its help and any added
// clauses as a single sentence. The markup is written here and only the table's texts go through
// Roff, which would otherwise escape the font changes too.
std::string OptionEntry(const engine::CommandLine::Option& o) {
    std::string e = ".TP\n\\fB\\-\\-" + Roff(o.name) + "\\fR";
    // A value that must be given follows after a space; one with an implicit value is shown as
    // [=value], since the option may stand alone. A plain flag gets neither.
    if (o.takesValue && o.implicitValue.empty()) e += " \\fI" + Roff(o.valueName) + "\\fR";
    if (o.takesValue && !o.implicitValue.empty()) e += "[=\\fI" + Roff(o.valueName) + "\\fR]";
    e += "\n" + Roff(o.help);
    if (!o.choices.empty()) {
        e += "; one of";
        for (size_t i = 0; i < o.choices.size(); ++i) e += (i ? ", " : " ") + ("\\fB" + Roff(o.choices[i]) + "\\fR");
    }
    if (!o.implicitValue.empty()) e += "; alone it means \\fB" + Roff(o.implicitValue) + "\\fR";
    // The full stop comes last because the choices and the implicit value continue the help text's
    // sentence.
    return e + ".\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: manpage <out-file>\n");
        return 1;
    }
    // Both calls must come before the loop over Options() below; an option registered later would
    // get no entry.
    game::Setup();
    engine::examples::RegisterExamples();

    std::string page;
    // The empty argument after the section number is the date, so the page carries none.
    page += ".TH VOLLEY 6 \"\" \"volley " VOLLEY_VERSION "\" \"Games\"\n";
    page += ".SH NAME\nvolley \\- aim a volley of balls and break the numbered bricks\n";
    page += ".SH SYNOPSIS\n.B volley\n[\\fIoptions\\fR]\n";
    // This fixed text does not pass through Roff, so a dash or backslash added here must be
    // escaped by hand.
    page += ".SH DESCRIPTION\n"
            "A portrait arcade game. Aim from the bottom of the field and release a volley of balls\n"
            "that bounce off the walls and the numbered bricks; every hit lowers a brick's number,\n"
            "and the rows step down after each turn. The run ends when a row reaches the bottom.\n"
            ".PP\n"
            "In a window, \\fBF11\\fR or \\fBAlt+Enter\\fR toggles full screen; the window can take any\n"
            "shape and is reopened where it was left.\n";
    page += ".SH OPTIONS\nAn option's value follows it, or is joined to it with \\fB=\\fR.\n";
    for (auto& o : engine::CommandLine::Options()) page += OptionEntry(o);
    // .B makes its whole line bold, so the XDG line switches to roman for the comma and back to
    // bold for the second name.
    page += ".SH ENVIRONMENT\n"
            ".TP\n.B VOLLEY_DATA_DIR\nWhere the player store lives when \\fB\\-\\-data\\-dir\\fR is not given.\n"
            ".TP\n.B VOLLEY_ASSETS\nFolders (separated by \\fB:\\fR) searched for the game's clips and data\n"
            "after the ones beside the binary.\n"
            ".TP\n.B XDG_DATA_HOME\\fR, \\fBXDG_CONFIG_HOME\nBases of the data and settings folders below.\n";
    page += ".SH FILES\n"
            ".TP\n.I ~/.local/share/volley/player.db\n"
            "The player's record: scores, coins, skins, statistics and settings.\n"
            ".TP\n.I ~/.config/volley/window.json\nThe window's size, position and full-screen state.\n"
            ".TP\n.I /usr/share/volley/\nClips, music and data files of the game.\n";
    page += ".SH EXIT STATUS\n0 when the game ends normally, 1 when it cannot start, 2 for a bad argument.\n";

    std::ofstream f(argv[1], std::ios::binary | std::ios::trunc);
    f << page;
    // Closing flushes the buffer, so a late write error is known before the test. A failed open
    // also leaves the stream in a failed state, and one check covers both.
    f.close();
    if (!f) {
        std::fprintf(stderr, "manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
