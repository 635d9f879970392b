/*
 * Holds the whole text that --help prints: usage, options, script commands, ways to name an
 * object, output lines, clarity rules and exit statuses. There is one function and no state; main
 * calls it on --help or -h, sends the result to standard output and exits with 0 before a script
 * is read or the game is run. The text is plain data that the program does not parse, so the
 * limits, gesture times and rules it quotes are applied elsewhere and have to be kept in step with
 * that code by hand.
 */
#include "apps/sim/help_text.h"

namespace fb::sim {

// The view points at a string literal, which lives as long as the program, so a caller may keep it
// and has nothing to free. Its length is found by counting up to the first null byte, so one put
// into the text would cut it short there. Some figures are typed twice: the 1 to 1000 of --fps
// stands again in parseFps, and the 64 to 16384 of --screen in main's call of parseNumbers. Were
// parseFps widened to 2000, the help would still say 1000.
std::string_view helpText() {
  // A raw string, so quotes and line breaks print just as typed. The word help in its delimiters
  // is needed: the example error near the end has a closing parenthesis followed directly by a
  // quote, which would end a raw string without that word. The usage line follows the opening mark
  // at once, so no blank line is printed first, and blanks at the start of a line are output too,
  // so re-indenting the text would shift its columns. The 0.25 s glide and 2 s hold are fixed
  // words here, while Player reads its timings.
  return R"help(usage: fixbench-sim [--store FILE] [--fps N] [--screen WxH] [--clarity]
                    [--safe-area L,T,R,B] SCRIPT

Plays the game without a window or sound device, driven by SCRIPT (- reads standard input),
as a player would: every command turns into real pointer events on a virtual screen (1700 x
960 unless --screen says otherwise), and game time advances in fixed frame steps of 1/N s.

options:
  --store FILE   keep the persistent store in FILE (created when missing); default: in memory
  --fps N        frames per second of game time, 1 to 1000; default 60
  --screen WxH   the virtual screen in pixels, 64 to 16384 each way (640x360, 844x390,
                 1024x768, ...); the picture keeps its shape, letterboxed into the screen as
                 the window and the web page do, so touches land where they would there
  --clarity      check what the player sees at every press, drag, deliver and rub (below);
                 each finding goes to standard error with its script line, and the run
                 exits with 3 when there was any
  --safe-area L,T,R,B
                 pixels at the left, top, right and bottom edges of the screen that a notch or
                 rounded corners cover; the picture keeps clear of them as on the phone, and
                 --clarity checks that nothing touched lies there; default 0,0,0,0
  --help         this text
The content is read from $FIXBENCH_CONTENT, else from ../content next to the executable.

script: one command a line; # at the start of a word begins a comment; names with blanks go
in double quotes. Limits: a script of at most 1 MiB, words (names, numbers) of at most 256
bytes, 16 words a line; wait at most 3600, frames at most 3600000, moveto X Y within
100000 of the centre; the whole script plays at most 3600 s of game time (gestures included).

  start N              first command only: boot as the game does (scene 0 starts, so the
                       sound service exists), then load scene N directly; without a start
                       line the game stays in scene 0
  wait S               advance S seconds (rounded to whole frames)
  frames N             advance N frames
  tap REF              press on REF, release one frame later
  press REF            put the pointer down on REF (one frame)
  moveto REF           glide the held pointer onto REF over 0.25 s, following it if it moves
  moveto X Y           glide the held pointer to the world point X Y over 0.25 s
  release              lift the pointer (one frame)
  drag REF to REF      press the item; when the target is hidden or off the screen, hold the
                       item still until the press has brought the target in (a tray that
                       slides in), at most 2 s, else a script error; then glide onto the
                       target's centre (following it), hold until the item is taken (its
                       draggable script removed or switched off, or its collider gone or
                       disabled) or 2 s pass, release
  deliver REF          drag the item onto its own myMainObj when that names an object, else
                       onto the first open drop target on the screen that accepts it, else
                       onto the first open one off the screen that accepts it
  deliver all KIND     deliver every item of that ItemType member that can be pressed now
                       (active, collider enabled, on the screen), in scene order
  rub REF over REF     press the tool, hold it over the spot until the spot has faded and
                       closed (at most 10 s), release
  rub REF              the same over every open spot on the screen that accepts the tool,
                       in scene order, in one press
  rub all KIND         rub REF with the first tool of that ItemType member that can be
                       pressed now and that an open spot on the screen accepts, so a tool
                       no script field holds can be used
  key back             hold the back key for one frame
  dump REF             print: dump <path> active=<0/1> pos=<x>,<y> collider=<on/off/none>
                       order=<n> alpha=<a> (active in the hierarchy, world position, sprite
                       draw order and alpha; "none" where there is no collider or sprite)
  store                print the persistent store, one "store <key>=<value>" line per key

REF, where the finger goes:
  Camera               an object by its path from the scene root
  "Camera Body/Back Cover"
  DSLRManager.backCover        an object field of the first script of that class
  DSLRManager.BrokenParts[1]   an entry of a list field (from 0)
  DSLRManager.BrokenParts[1].myMainObj
                       then an object field of a script on that object, and so on
  A quoted head, or one with a '/', is always an object path; otherwise a head followed by
  fields names a script class when the scene has one, and an object path if not.
  A UI button is pressed at the centre of its rectangle on the canvas; a world object at the
  centre of its collider (of its sprite, or at its position, when it has none).

output (standard output), one line per event, each led by the game time in seconds with two
decimals:
  log <line>           a log line of the game
  sound <name>         an effect that really starts
  music <entry> start|stop
  scene <index>        a scene became active
  store <key>=<value>  a write to the persistent store
  ad <call>            an advert call
  quit                 the game asked to quit; the script stops there
  dump ... / store ... what the commands of the same names print
and, at the end, the store. Warnings (the game's, and a press that something else takes, an
item that was not taken, a spot that did not fade) and opened links go to standard error.

clarity (--clarity), judged by the drawn picture: the art's alpha at the point, in draw order,
from the atlas pages the build makes (a shape is seen, and hides what is under it, where it is
at least half opaque; sparks of effects count for nothing), never by bounding boxes. At each
press (tap, press, and the press that starts drag, deliver and rub):
  - the object pressed is seen at the touch point (its art, or the art of what holds it when
    it has none, within a fingertip of the point or all round it) with nothing drawn over it,
    and the press reaches it; an object with no art up its chain is a touch area, and only
    whether the press reaches it counts;
  - every part of the object's art lies inside the picture, out of the safe-area margin and
    clear of the UI buttons shown (the settings gear);
  - no caption (a text on the UI canvas outside any button) covers the object's art.
Where an item is let go onto its target (drag, deliver), and over each spot a tool rubs:
  - the target lies inside the picture, out of the safe-area margin, and nothing but the held
    item and hints is drawn over most of a fingertip around its centre.
At every one of these moments:
  - no caption is still up whose step is done: a caption's step is what could be pressed
    (shown, on the picture, with a live collider and pointer script) when it went up or its
    text changed; it is done when none of that can be pressed any more;
  - every hint shown (a sprite on the Hints layer, or an fx/ring or fx/arrow image) marks
    something: a ring at its centre, an arrow up to 3 units past its tip (along its art's +x,
    or down for an image named "down"); marked means an open drop target there takes the held
    item (or, with nothing held, an item that can be pressed now), or a press there (once the
    held item is let go) reaches what is seen there; and no hint is more than a quarter hidden under
    what is drawn over it.
A hint or caption finding is reported once while it stays wrong. See docs/clarity.md.

exit status: 0 when the script ran to its end (or the game quit), 1 when the content or the
store could not be used, 2 on a script error: a bad line, an unknown REF (the nearest names
are listed), a press off the screen, a drag target still off the screen when the hold ends,
a gesture the pointer state does not allow; 3 when the script ran to its end with --clarity
findings. Script errors name their line: "play.txt:12: unknown object "Camra" (nearest: "Camera")".
Clarity findings too: "play.txt:12: clarity: the press on "Camera Inside/Front Switch" at
(3.15, -0.50) lands on "Camera Inside/Back Cover", drawn over it".
)help";
}

}  // namespace fb::sim
