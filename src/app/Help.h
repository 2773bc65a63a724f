#pragma once

#include <string_view>

namespace kov {

/// What "kov --help" prints, and what the man page is made from (scripts/make-man): a
/// usage block, then sections whose title ends with ":" at the start of a line, option
/// lines indented by two spaces with their text from column 25, and paragraphs.
inline constexpr std::string_view kHelpText =
    R"(Usage: kov [/ToName NAME.jar] [GAME.jar]
       kov /CreateProfile
       kov /NoMainForm /profile PROFILE.jap [OPTION...] GAME.jar
       kov /NoMainForm /profile PROFILE.jap [OPTION...] [/Jobs N] GAME.jar|FOLDER...
       kov --help | --version

KOV PV adapts Java ME (MIDP) games, packaged as JAR files, so that a game written for one
phone runs on another: it redirects the game's canvas to a canvas that remaps the keys,
scales the screen-size constants of its code, resizes its images, adds vendor API
packages, edits its manifest, and writes the adapted JAR with its JAD.

Without /NoMainForm the main window opens (it needs a display), with GAME.jar chosen; a
GAME.jad given instead chooses the JAR it describes.

Console batch:
  /NoMainForm            Run unattended with the options of a profile; no main window.
  /profile PROFILE.jap   The profile: the two phones, the screen method, the options. The
                         shipped ones are in the program folder's profile/.
  /SaveTo FOLDER/        Write the adapted JAR into FOLDER (made when missing). Without it
                         the adapted JAR replaces the game, kept as GAME.jar.bak when the
                         profile says CreateBAK=1.
  /ToName NAME.jar       The adapted JAR's file name (one game only).
  /SaveLog FILE          Write the run's log to FILE; may be given more than once. With
                         many games, FOLDER/: one log per game there.
  /LogNoReWrite          Append the log to the /SaveLog files instead of replacing them.
  /NoProgress            Show no progress (no console window, nothing on standard error).
  /NoMessage             Show no messages; the log still holds every line.
  /Jobs N                Adapt N games at a time (default: the number of cores).

Many games:
  With /Jobs, more than one game, or a FOLDER (searched for *.jar, recursively), each game
  is adapted on its own, and standard output gets one line per game, "STATUS<TAB>GAME<TAB>
  OUTPUT or first error", then a summary line. Paths may then be relative; with one game
  they are absolute, as the program has always taken them.

Main window:
  /ToName NAME.jar       The adapted JAR's file name.
  /CreateProfile         Open the main window to edit profiles.
  /?                     Show the short list of switches (in a box when there is a display).

File managers:
  /ShellExt install      Add, for this user, an action per profile to the context menus of
                         Dolphin, Nautilus, Nemo and Thunar: "Pref NAME" (KOV.ini [ShellExt]),
                         in a submenu "KOV PV" when TypeMenu=1. It adapts the chosen games
                         into the folder NAME beside them and lists the results in a box.
                         Saving the main window's settings or a profile rewrites installed
                         actions.
  /ShellExt remove       Remove those actions, and nothing else.

Other options:
  -h, --help             Print this help and exit.
  --version              Print the version and exit.

Exit status:
  0                      The adapted JAR was written (warnings, if any, on standard error).
  1                      Not written; the game is as it was (the reason on standard error).
  2                      The window asked for needs a display, or is not part of this build.
  3                      Profile not found.
  4                      Game not found.
  5                      The adapted JAR was written, but a /SaveLog file was not.
                         With many games: the worst status of them, 1 before 4 before 5.

Files:
  PROGRAM/profile/*.jap  The shipped profiles; PROGRAM is the folder of the executable.
  PROGRAM/KOV.ini        Screen sizes, archive limits and the program's settings.
  PROGRAM/Options.ini    The main window's options (the console batch never writes it).
  PROGRAM/temp/          The work folder, emptied by every run; games and outputs may not
                         lie in it.
  ~/.config/kov-pv/      KOV.ini and Options.ini of an installed program (PREFIX/lib/kov-pv,
                         or a folder the user cannot write); its work folder is
                         ~/.cache/kov-pv/temp/ (XDG_CONFIG_HOME and XDG_CACHE_HOME apply).
  PROGRAM/map/, key/     The phones' key layouts, and the canvas classes with their
                         descriptors.
)";

/// What "kov --version" prints.
inline constexpr std::string_view kVersionText = "kov (KOV PV) 1.0.0.3\n";

}  // namespace kov
