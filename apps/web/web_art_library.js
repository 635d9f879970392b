// The browser's side of the web build's art (apps/web/web_art.*): draws atlas pages from the
// sprites' SVGs at the screen's scale, straight into their WebGL textures. A page is a job:
// its texture is made empty at its full size, and each sprite is decoded off the frame
// (img.decode()), drawn alone into a small canvas at its spot's scale and copied into the
// texture, a few per frame within the time the game gives, so no copy of a whole page is ever
// kept beside its texture.
mergeInto(LibraryManager.library, {
  $FbArt: {
    jobs: {},
    order: [], // job ids, oldest first: pages are drawn in the order they were asked for
    nextJob: 1,
    decoding: 0,
    canvas: null,
    context: null,
    maxDecoding: 6,
    drawnSprites: 0,
    // The sprite's spot on the texture, in texels (fractional), and the whole texels around it
    // that its canvas covers: one more on each side, filled with the sprite's edge, so that
    // filtering at its border reads the sprite and not the neighbouring clear texels.
    spot: function (job, sprite) {
      var left = sprite.x * job.scaleX;
      var top = sprite.y * job.scaleY;
      var right = (sprite.x + sprite.w) * job.scaleX;
      var bottom = (sprite.y + sprite.h) * job.scaleY;
      var x0 = Math.max(0, Math.floor(left) - 1);
      var y0 = Math.max(0, Math.floor(top) - 1);
      var x1 = Math.min(job.width, Math.ceil(right) + 1);
      var y1 = Math.min(job.height, Math.ceil(bottom) + 1);
      return { left: left - x0, top: top - y0, right: right - x0, bottom: bottom - y0,
               x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
    },
    // Repeats the sprite's outermost rows and columns out to the canvas's border, as the
    // desktop's pages repeat their edge pixels: the picture's outer sliver, one texel deep, is
    // drawn again stretched over the margin beside it (over the partly covered texels too).
    extrude: function (g, image, s, w, h) {
      var sw = Math.min(w, w / (s.right - s.left)); // one texel, in the picture's pixels
      var sh = Math.min(h, h / (s.bottom - s.top));
      var l = Math.floor(s.left) + 1; // the margins: [0, l), [r, s.w), [0, t), [b, s.h)
      var r = Math.ceil(s.right) - 1;
      var t = Math.floor(s.top) + 1;
      var b = Math.ceil(s.bottom) - 1;
      var ix = s.left, iw = s.right - s.left, iy = s.top, ih = s.bottom - s.top;
      // Draws picture pixels (px, py, pw, ph) onto (dx, dy, dw, dh), kept inside the margin
      // rectangle (x0, y0)-(x1, y1).
      var draw = function (x0, y0, x1, y1, px, py, pw, ph, dx, dy, dw, dh) {
        if (x1 <= x0 || y1 <= y0) return;
        g.save();
        g.beginPath();
        g.rect(x0, y0, x1 - x0, y1 - y0);
        g.clip();
        g.clearRect(x0, y0, x1 - x0, y1 - y0);
        g.drawImage(image, px, py, pw, ph, dx, dy, dw, dh);
        g.restore();
      };
      draw(0, t, l, b, 0, 0, sw, h, 0, iy, l, ih);
      draw(r, t, s.w, b, w - sw, 0, sw, h, r, iy, s.w - r, ih);
      draw(l, 0, r, t, 0, 0, w, sh, ix, 0, iw, t);
      draw(l, b, r, s.h, 0, h - sh, w, sh, ix, b, iw, s.h - b);
      draw(0, 0, l, t, 0, 0, sw, sh, 0, 0, l, t);
      draw(r, 0, s.w, t, w - sw, 0, sw, sh, r, 0, s.w - r, t);
      draw(0, b, l, s.h, 0, h - sh, sw, sh, 0, b, l, s.h - b);
      draw(r, b, s.w, s.h, w - sw, h - sh, sw, sh, r, b, s.w - r, s.h - b);
    },
    decode: function (job, sprite) {
      sprite.started = true;
      FbArt.decoding++;
      var url = URL.createObjectURL(sprite.svg);
      var image = new Image();
      image.src = url;
      image.decode().then(
        function () {
          sprite.image = image;
        },
        function () {
          sprite.failed = true;
        }
      ).then(function () {
        URL.revokeObjectURL(url);
        sprite.svg = null;
        FbArt.decoding--;
        if (!FbArt.jobs[job.id]) return; // cancelled meanwhile
        if (sprite.failed) {
          job.failures.push(sprite.name);
          job.left--;
        } else {
          job.decoded.push(sprite);
        }
      });
    },
    draw: function (job, sprite) {
      if (!FbArt.canvas) {
        FbArt.canvas = document.createElement("canvas");
        FbArt.context = FbArt.canvas.getContext("2d");
      }
      var s = FbArt.spot(job, sprite);
      var g = FbArt.context;
      FbArt.canvas.width = s.w; // also clears it
      FbArt.canvas.height = s.h;
      g.imageSmoothingEnabled = true;
      g.drawImage(sprite.image, s.left, s.top, s.right - s.left, s.bottom - s.top);
      FbArt.extrude(g, sprite.image, s, sprite.image.naturalWidth, sprite.image.naturalHeight);
      sprite.image = null;
      var gl = GLctx;
      gl.bindTexture(gl.TEXTURE_2D, job.texture);
      // The canvas holds premultiplied colour, as the renderer blends it: no conversion.
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, s.x, s.y, gl.RGBA, gl.UNSIGNED_BYTE, FbArt.canvas);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      job.left--;
      FbArt.drawnSprites++;
    },
    forget: function (id) {
      delete FbArt.jobs[id];
      FbArt.order = FbArt.order.filter(function (j) {
        return j !== id;
      });
    },
  },

  fb_art_max_texture_size__deps: ["$GL"],
  fb_art_max_texture_size: function () {
    return GLctx.getParameter(GLctx.MAX_TEXTURE_SIZE) | 0;
  },

  // Starts page job: an empty width x height texture (texels), drawn at scaleX/scaleY texels
  // per atlas pixel. Returns the job's id (0 when no texture can be made).
  fb_art_begin__deps: ["$FbArt", "$GL"],
  fb_art_begin: function (width, height, scaleX, scaleY) {
    var gl = GLctx;
    var texture = gl.createTexture();
    if (!texture) return 0;
    var name = GL.getNewId(GL.textures);
    texture.name = name;
    GL.textures[name] = texture;
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    var id = FbArt.nextJob++;
    FbArt.jobs[id] = {
      id: id, texture: texture, name: name, width: width, height: height,
      scaleX: scaleX, scaleY: scaleY, sprites: [], decoded: [], failures: [], left: 0, next: 0,
    };
    FbArt.order.push(id);
    return id;
  },

  // One sprite of a job: its SVG (copied here) and its spot on the page in atlas pixels.
  fb_art_add__deps: ["$FbArt"],
  fb_art_add: function (id, name, svg, svgLength, x, y, w, h) {
    var job = FbArt.jobs[id];
    if (!job) return;
    job.sprites.push({
      name: UTF8ToString(name),
      svg: new Blob([HEAPU8.slice(svg, svg + svgLength)], { type: "image/svg+xml" }),
      x: x, y: y, w: w, h: h,
    });
    job.left++;
  },

  // One frame's share of the work: starts decoding the next sprites and draws decoded ones
  // until `budgetMs` has passed. Returns the sprites still to draw, over all jobs.
  fb_art_pump__deps: ["$FbArt"],
  fb_art_pump: function (budgetMs) {
    var start = performance.now();
    var left = 0;
    FbArt.order.forEach(function (id) {
      var job = FbArt.jobs[id];
      while (job.next < job.sprites.length && FbArt.decoding < FbArt.maxDecoding) {
        FbArt.decode(job, job.sprites[job.next++]);
      }
    });
    for (var i = 0; i < FbArt.order.length; ++i) {
      var job = FbArt.jobs[FbArt.order[i]];
      while (job.decoded.length && performance.now() - start < budgetMs) {
        FbArt.draw(job, job.decoded.shift());
      }
      left += job.left;
    }
    return left;
  },

  // Sprites of the job still to draw (0: the page is complete), or -1 for no such job.
  fb_art_left__deps: ["$FbArt"],
  fb_art_left: function (id) {
    var job = FbArt.jobs[id];
    return job ? job.left : -1;
  },

  // The names of the job's sprites that could not be drawn, one a line (the caller frees it).
  fb_art_failures__deps: ["$FbArt"],
  fb_art_failures: function (id) {
    var job = FbArt.jobs[id];
    var text = job ? job.failures.join("\n") : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  // Ends a complete job: its texture (the GL name returned) is the caller's from now on.
  fb_art_finish__deps: ["$FbArt"],
  fb_art_finish: function (id) {
    var job = FbArt.jobs[id];
    if (!job) return 0;
    FbArt.forget(id);
    return job.name;
  },

  // Drops a job and its texture.
  fb_art_cancel__deps: ["$FbArt", "$GL"],
  fb_art_cancel: function (id) {
    var job = FbArt.jobs[id];
    if (!job) return;
    FbArt.forget(id);
    GLctx.deleteTexture(job.texture);
    GL.textures[job.name] = null;
  },

  // The context was lost: every texture is gone with it, and every job with them.
  fb_art_forget_all__deps: ["$FbArt", "$GL"],
  fb_art_forget_all: function () {
    FbArt.order.forEach(function (id) {
      GL.textures[FbArt.jobs[id].name] = null;
    });
    FbArt.jobs = {};
    FbArt.order = [];
  },
});
