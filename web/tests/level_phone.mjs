// What every level's browser test shares: a phone of its own whose saved store already holds a
// player's progress (written as the game writes its store, seeded before the game's first line
// runs), the way from the menu into the level by touch, and the simulator's lines for the same
// steps to compare with.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";
import { launchBrowser, Phone, phoneProfile } from "./phone.mjs";
import { simulatorLines, stepLines } from "./sim_script.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "dist");
export const shots = process.env.FB_WEB_SCREENSHOTS || join(here, "screenshots");
mkdirSync(shots, { recursive: true });
const selectionScene = 2;

// The store file's checksum: CRC-32 (IEEE 802.3) of its bytes above the checksum line.
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text, "utf8")) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (~crc >>> 0).toString(16).padStart(8, "0");
}

// A key as the store file writes it: blanks, '%', '=' and bytes outside printable ASCII as %XX.
function escapeKey(key) {
  let out = "";
  for (const byte of Buffer.from(key, "utf8")) {
    const plain = byte > 0x20 && byte < 0x7f && byte !== 0x25 && byte !== 0x3d;
    const hex = byte.toString(16).toUpperCase().padStart(2, "0");
    out += plain ? String.fromCharCode(byte) : `%${hex}`;
  }
  return out;
}

// The store file holding these values ({ "Smart Watch ": 1, ... }), keys in the game's order.
export function savedStore(values) {
  const keys = Object.keys(values).sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
  const body = `fixbench-store 1\n${keys.map((k) => `${escapeKey(k)}=${values[k]}\n`).join("")}`;
  return `${body}crc32 ${crc32(body)}\n`;
}

// Serves the web build and opens a phone on it whose localStorage holds `store` (a store file's
// text) from the page's first line on: { phone, close }, close() ending the browser and server.
// `profile` sizes the phone (the usual 844 x 390 sideways phone by default); `beforeLoad(page,
// cdp)`, when given, runs before the page is first opened (a slow network).
export async function openSeededPhone(store, profile = phoneProfile, beforeLoad = null) {
  const server = await serve({ dir: dist });
  let browser;
  const close = async () => {
    if (browser) await browser.close();
    server.server.close();
  };
  try {
    browser = await launchBrowser();
    const context = await browser.newContext(profile);
    await context.addInitScript((saved) => {
      if (!localStorage.getItem("fixbench.store")) localStorage.setItem("fixbench.store", saved);
    }, store);
    const page = await context.newPage();
    const phone = new Phone(context, page, await context.newCDPSession(page));
    if (beforeLoad) await beforeLoad(page, phone.cdp);
    await phone.load(server.url);
    return { phone, close };
  } catch (error) {
    await close();
    throw error;
  }
}

// From the menu to the gadget selection by touch, as a player gets there.
export async function toSelection(phone) {
  await phone.waitGame(2.5); // the play button glides in
  await phone.tapAt((await phone.probe("Play Button")).touch);
  await phone.waitForScene(selectionScene);
  await phone.waitGame(0.5);
}

// Taps a gadget's button in the selection ("Smart Watch ") and waits for its level's scene.
export async function openGadget(phone, button, scene) {
  await phone.tapAt((await phone.probe(`Canvas/${button}`)).touch);
  await phone.waitForScene(scene);
}

// fixbench-sim's lines for `script` from the opening of `scene` on, as stepLines gives them; null
// (and the test marked skipped) when FIXBENCH_SIM is not set.
export function simulatedAfterStart(t, script, scene) {
  const simulated = simulatorLines(script);
  if (!simulated) {
    t.skip("FIXBENCH_SIM is not set: the simulator's lines are not compared");
    return null;
  }
  return stepLines(simulated.slice(simulated.indexOf(`scene ${scene}`) + 1));
}

// One level's browser test on a phone of its own seeded with `store`. Its first test opens the
// level as a player who has just earned it does: the saved unlock (`key` = `value`) was read,
// the gadget's button is open and the next gadget's (`next`, none after the last) still locked,
// a touch on it plays the selection sound and opens `scene` without a page error. `steps(ctx)`
// then declares the level's own tests, which reach the phone as `ctx.phone`.
export function describeLevel({ title, opens, gadget, scene, key, value, next, store }, steps) {
  describe(title, { concurrency: false }, () => {
    const ctx = {};

    before(async () => {
      Object.assign(ctx, await openSeededPhone(store));
    });

    after(async () => {
      if (ctx.close) await ctx.close();
    });

    it(opens, async () => {
      const { phone } = ctx;
      assert.equal((await phone.store())[key], value, "the saved unlock was read");
      await toSelection(phone);
      assert.equal((await phone.probe(`Canvas/${gadget}/Lock`)).active, false, `${gadget} is open`);
      if (next)
        assert.equal((await phone.probe(`Canvas/${next}/Lock`)).active, true, `${next} is not`);
      await openGadget(phone, gadget, scene);
      assert.ok(phone.lines.includes("sound LevelSelection"), phone.lines.join("\n"));
      assert.deepEqual(phone.errors, []);
    });

    steps(ctx);
  });
}
