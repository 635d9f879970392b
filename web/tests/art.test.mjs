// The browser draws every sprite as the desktop build's rsvg-convert does: each atlas page is
// drawn in the page at one texel per atlas pixel (?artScale=1), from the svgo-minified SVGs the
// web build ships, read back from its texture, and each sprite's spot is compared with
// rsvg-convert's PNG of the same SVG, premultiplied as the renderer draws them. The two can
// differ only by antialiasing along edges: a sprite that differs more is named.
//
// Environment: FB_WEB_DIST (default web/dist), FB_ART_PNG_DIR (rsvg-convert's PNGs, one per
// sprite id: the native build's art-png folder; without it the test is skipped), CHROMIUM.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";
import { launchBrowser } from "./phone.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "dist");
const pngDir = process.env.FB_ART_PNG_DIR;

// Per sprite, over its premultiplied RGBA texels: the mean absolute difference (0-255) and the
// share of texels where some channel is off by more than `far`. Chromium and rsvg-convert came
// to at most 1.6 and 1 % over the 344 sprites (the median sprite 0.2): twice that passes.
const tolerance = { meanError: 3, far: 48, farShare: 0.02 };

// In the page: decodes each reference PNG exactly (no premultiplication, no colour conversion)
// through a WebGL context of its own, reads the game's texture of the page, and measures each
// sprite. Returns {id: {meanError, farShare, size}} and the sprites whose sizes differ.
async function measurePage(page, pageIndex, sprites, far) {
  return page.evaluate(
    async ({ pageIndex, sprites, far }) => {
      const art = window.fixbench.art();
      const drawn = art.pages.find((p) => p.page === pageIndex);
      const width = drawn.textureWidth;
      const pointer = Module.ccall("fb_web_art_texels", "number", ["number"], [pageIndex]);
      if (!pointer) throw new Error(`page ${pageIndex} cannot be read`);
      const texels = Module.HEAPU8.slice(pointer, pointer + width * drawn.textureHeight * 4);

      const canvas = document.createElement("canvas");
      const gl = canvas.getContext("webgl");
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      const framebuffer = gl.createFramebuffer();
      const results = {};
      for (const s of sprites) {
        const image = new Image();
        image.src = `/__reference/${s.id}.png`;
        await image.decode();
        if (image.naturalWidth !== s.w || image.naturalHeight !== s.h) {
          results[s.id] = { size: `${image.naturalWidth} x ${image.naturalHeight}` };
          continue;
        }
        const texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        const reference = new Uint8Array(s.w * s.h * 4);
        gl.readPixels(0, 0, s.w, s.h, gl.RGBA, gl.UNSIGNED_BYTE, reference);
        gl.deleteTexture(texture);

        let sum = 0;
        let farTexels = 0;
        for (let y = 0; y < s.h; ++y) {
          for (let x = 0; x < s.w; ++x) {
            const r = (y * s.w + x) * 4;
            const t = ((s.y + y) * width + s.x + x) * 4;
            const alpha = reference[r + 3];
            let worst = 0;
            for (let c = 0; c < 4; ++c) {
              const expected = c === 3 ? alpha : Math.round((reference[r + c] * alpha) / 255);
              const off = Math.abs(texels[t + c] - expected);
              sum += off;
              if (off > worst) worst = off;
            }
            if (worst > far) ++farTexels;
          }
        }
        const count = s.w * s.h;
        results[s.id] = { meanError: sum / (count * 4), farShare: farTexels / count };
      }
      return results;
    },
    { pageIndex, sprites, far }
  );
}

describe("the browser's pictures", { concurrency: false, skip: !pngDir && "FB_ART_PNG_DIR is not set" }, () => {
  let server;
  let browser;
  let page;

  before(async () => {
    assert.ok(existsSync(pngDir), `no PNG folder ${pngDir}`);
    server = await serve({ dir: dist });
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
    await context.route("**/__reference/**", (route) => {
      const id = decodeURIComponent(new URL(route.request().url()).pathname.slice("/__reference/".length));
      const file = join(pngDir, id);
      if (!existsSync(file)) return route.fulfill({ status: 404 });
      return route.fulfill({ path: file, contentType: "image/png" });
    });
    page = await context.newPage();
    await page.goto(`${server.url}?artScale=1&mute=1`);
    await page.waitForFunction(() => window.fixbench && window.fixbench.firstFrameAt, null, {
      timeout: 120000,
    });
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.server.close();
  });

  it("match rsvg-convert's, sprite by sprite, on every page", async () => {
    const differing = [];
    let checked = 0;
    for (let index = 0; ; ++index) {
      const { layout } = await page.evaluate(
        (i) => JSON.parse(Module.ccall("fb_web_art_inspect", "string", ["number"], [i])),
        index
      );
      if (!layout.length) break;
      await page.waitForFunction(
        (i) => window.fixbench.art().pages.some((p) => p.page === i && p.textureWidth > 0),
        index,
        { timeout: 120000 }
      );
      const drawn = (await page.evaluate(() => window.fixbench.art())).pages.find(
        (p) => p.page === index
      );
      assert.equal(drawn.scale, 1, `page ${index} is drawn at scale ${drawn.scale}`);
      assert.deepEqual([drawn.textureWidth, drawn.textureHeight], [drawn.width, drawn.height]);
      const results = await measurePage(page, index, layout, tolerance.far);
      for (const [id, r] of Object.entries(results)) {
        ++checked;
        if (r.size) differing.push(`${id}: rsvg-convert's PNG is ${r.size}, its spot is not`);
        else if (r.meanError > tolerance.meanError || r.farShare > tolerance.farShare)
          differing.push(
            `${id}: mean error ${r.meanError.toFixed(2)}, ` +
              `${(r.farShare * 100).toFixed(2)} % of texels off by more than ${tolerance.far}`
          );
      }
    }
    await page.evaluate(() => Module.ccall("fb_web_art_inspect", "string", ["number"], [-1]));
    assert.ok(checked > 0, "no sprite was compared");
    assert.deepEqual(differing, [], `${differing.length} of ${checked} sprites differ`);
  });
});
