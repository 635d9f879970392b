// Player scripts in fixbench-sim's language, played on the phone with a real finger, and the
// same scripts run through fixbench-sim, so the two can be compared line by line.
//
// REFs are object paths or script fields (DSLRManager.Nuts[0]), found by the page's probe; every
// wait and gesture is timed by the game's
// own clock (what it has drawn), never by the wall clock, so a busy machine plays the same
// script, only slower. The gestures follow the simulator's: a tap lasts one frame; drag and rub glide for 0.25 s
// (following the target), then hold until the item is taken or the spot has faded; a drag onto
// a target that is not on the screen yet first holds the item still until the target shows.
import { spawnSync } from "node:child_process";

const glideSeconds = 0.25;
const dragHoldSeconds = 2;
const rubHoldSeconds = 10;

// One command per line: { line, words } with quoted names unquoted; comments dropped.
export function parseScript(text) {
  const commands = [];
  text.split("\n").forEach((raw, index) => {
    const words = [];
    const pattern = /"([^"]*)"|(\S+)/g;
    let match;
    while ((match = pattern.exec(raw))) {
      if (match[2] !== undefined && match[2].startsWith("#")) break;
      words.push(match[1] !== undefined ? match[1] : match[2]);
    }
    if (words.length) commands.push({ line: index + 1, words });
  });
  return commands;
}

function scriptError(command, message) {
  return new Error(`script line ${command.line} (${command.words.join(" ")}): ${message}`);
}

// An object that is still moving (a tool going back to its place) is waited for, up to a
// second of the game's clock: a press aimed at where it was a round trip ago could miss it.
async function atRest(phone, path) {
  const until = (await phone.clock()) + 1;
  let p = await phone.probe(path);
  if (!p.found) return p;
  while ((await phone.clock()) < until) {
    await phone.frames(1);
    const next = await phone.probe(path);
    if (!next.found || (next.touch.x === p.touch.x && next.touch.y === p.touch.y)) return next;
    p = next;
  }
  return p;
}

async function touchable(phone, command, path) {
  const p = await atRest(phone, path);
  if (!p.found) throw scriptError(command, `"${path}": ${p.why}`);
  if (!p.active) throw scriptError(command, `"${path}" is not active`);
  if (!p.onScreen) throw scriptError(command, `"${path}" is off the screen`);
  return p;
}

// Taken out of the player's hand: gone, hidden, its collider off, or its pointer scripts off.
function taken(probe, tookPointer) {
  return (
    !probe.found ||
    !probe.active ||
    probe.collider !== "on" ||
    (tookPointer && !probe.takesPointer)
  );
}

// Presses the item and holds it onto the target, following it, until the target takes it. As
// in the simulator: a target that the press brings in (a tray that slides in) is waited for
// with the item held still; one still off the screen after the hold is an error.
async function dragOnto(phone, command, itemRef, target) {
  const item = await touchable(phone, command, itemRef);
  const follow = async () => (await phone.probe(target)).touch;
  const done = async () => taken(await phone.probe(itemRef), item.takesPointer);
  await phone.touchStart(item.touch);
  await phone.frames(1);
  const shown = async () => {
    const t = await phone.probe(target);
    return t.found && t.active && t.onScreen;
  };
  const arrived = async () => (await shown()) || (await done());
  const still = async () => item.touch;
  if (!(await shown()) && !(await phone.hold(still, dragHoldSeconds, arrived))) {
    await phone.touchEnd();
    await phone.frames(1);
    throw scriptError(command, `"${target}" is still off the screen after the hold`);
  }
  const ok =
    (await phone.glide(follow, glideSeconds, done)) ||
    (await phone.hold(follow, dragHoldSeconds, done));
  await phone.touchEnd();
  await phone.frames(1);
  if (!ok) throw scriptError(command, `"${itemRef}" was not taken by "${target}"`);
}

// Where `deliver` takes an item: the target its myMainObj names, else an open one that takes it
// (one on the screen first), as the simulator chooses.
async function deliveryTarget(phone, command, itemRef) {
  const t = await phone.targets(itemRef);
  if (!t.found) throw scriptError(command, `"${itemRef}": ${t.why}`);
  if (t.mainObj) return t.mainObj;
  for (const path of t.targets) if ((await phone.probe(path)).onScreen) return path;
  if (t.targets.length) return t.targets[0];
  throw scriptError(command, `no open drop target accepts "${itemRef}"`);
}

// Presses the tool and holds it over each spot in turn until it fades, then lets go.
async function rubOver(phone, command, toolRef, spots) {
  const tool = await touchable(phone, command, toolRef);
  // Where the finger holds the tool, so that the tool's own position lands on the spot.
  const grab = { x: tool.touch.x - tool.position.x, y: tool.touch.y - tool.position.y };
  await phone.touchStart(tool.touch);
  await phone.frames(1);
  for (const spot of spots) {
    const over = async () => {
      const s = (await phone.probe(spot)).sprite;
      return { x: s.x + grab.x, y: s.y + grab.y };
    };
    const toolTaken = async () => taken(await phone.probe(toolRef), true);
    if (await toolTaken()) break;
    const faded = async () => {
      const s = await phone.probe(spot);
      return !s.found || !s.active || !s.openTarget || (await toolTaken());
    };
    const ok =
      (await phone.glide(over, glideSeconds, faded)) ||
      (await phone.hold(over, rubHoldSeconds, faded));
    if (!ok) {
      await phone.touchEnd();
      await phone.frames(1);
      throw scriptError(command, `"${spot}" did not fade under "${toolRef}"`);
    }
  }
  await phone.touchEnd();
  await phone.frames(1);
}

// Plays the commands on the phone. `start` lines are skipped: the test brings the page to the
// scene the script starts in.
export async function playScript(phone, commands) {
  for (const command of commands) {
    const [verb, ...rest] = command.words;
    if (verb === "start") continue;
    if (verb === "wait") {
      await phone.waitGame(Number(rest[0]));
    } else if (verb === "frames") {
      await phone.frames(Number(rest[0]));
    } else if (verb === "tap") {
      const p = await touchable(phone, command, rest[0]);
      await phone.tapAt(p.touch);
    } else if (verb === "press") {
      const p = await touchable(phone, command, rest[0]);
      await phone.touchStart(p.touch);
      await phone.frames(1);
    } else if (verb === "moveto" && rest.length === 1) {
      await phone.glide(async () => (await phone.probe(rest[0])).touch, glideSeconds);
    } else if (verb === "release") {
      await phone.touchEnd();
      await phone.frames(1);
    } else if (verb === "drag" && rest[1] === "to") {
      await dragOnto(phone, command, rest[0], rest[2]);
    } else if (verb === "deliver" && rest.length === 1) {
      await dragOnto(phone, command, rest[0], await deliveryTarget(phone, command, rest[0]));
    } else if (verb === "rub" && rest[1] === "over") {
      await rubOver(phone, command, rest[0], [rest[2]]);
    } else if (verb === "rub" && rest.length === 1) {
      // Every open spot on the screen that takes the tool, with one press, as the simulator does.
      const { targets } = await phone.targets(rest[0]);
      const spots = [];
      for (const path of targets || []) if ((await phone.probe(path)).onScreen) spots.push(path);
      if (!spots.length) throw scriptError(command, `no open spot takes "${rest[0]}"`);
      await rubOver(phone, command, rest[0], spots);
    } else if (verb === "store" || verb === "dump") {
      // What the simulator prints; the browser tests read the store and the probe themselves.
    } else if (verb === "key" && rest[0] === "back") {
      await phone.page.keyboard.down("Escape");
      await phone.frames(1);
      await phone.page.keyboard.up("Escape");
    } else {
      throw scriptError(command, "not playable in the browser");
    }
  }
}

// The simulator's event lines for a script ("log indicator", "sound Click", ...), without
// their times. Null when there is no simulator to ask.
export function simulatorLines(scriptText) {
  const sim = process.env.FIXBENCH_SIM;
  if (!sim) return null;
  const run = spawnSync(sim, ["-"], { input: scriptText, encoding: "utf8", env: process.env });
  if (run.status !== 0) {
    throw new Error(`fixbench-sim failed (${run.status}): ${run.stderr || run.error}`);
  }
  return run.stdout
    .split("\n")
    .map((line) => line.replace(/^\d+\.\d\d /, ""))
    .filter((line) => line.length > 0);
}

// The lines that show what a level's steps did: its log lines and the effects it played.
export function stepLines(lines) {
  return lines.filter((line) => line.startsWith("log ") || line.startsWith("sound "));
}
