// Redox Quest in a web page: loads the game's wasm, draws its frames on the canvas, runs its
// clock, and serves it the page's pointer, sound, storage, links and lifecycle.
//
// [SECTION] Loading      the card with the bytes fetched, fonts before the first frame
// [SECTION] Canvas       the draw list of the wasm (draw_list.h) carried out on a 2D context
// [SECTION] Clock        24 ticks a second from a timer; frames only when something changed
// [SECTION] Pointer      one pointer at a time, touch or mouse, in design units
// [SECTION] Access       buttons for screen readers over the controls, announcements, keyboard play
// [SECTION] Sound        Web Audio for the sounds the stage starts and stops by name
// [SECTION] Page         storage, links, media, wake lock, back key, visibility, portrait
"use strict";

(() => {
  const designWidth = 1280, designHeight = 720;
  const ticksPerSecond = 24;
  // After the page was hidden (or the device asleep), at most this many missed ticks run at once;
  // the clock starts afresh past that.
  const maxCatchUpTicks = ticksPerSecond * 600;
  const testing = new URLSearchParams(location.search).has("test");
  const sizes = JSON.parse(document.body.dataset.sizes || "{}");
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d", { alpha: false });
  let game = null;  // the wasm module once loaded

  const $ = (id) => document.getElementById(id);
  const text = (at) => game.UTF8ToString(at);
  // Calls f with `s` as a C string in the module's memory.
  function withText(s, f) {
    const bytes = new TextEncoder().encode(s + "\0");
    const at = game._malloc(bytes.length);
    game.HEAPU8.set(bytes, at);
    try {
      return f(at);
    } finally {
      game._free(at);
    }
  }

  // [SECTION] Loading

  let bytesTotal = 0, bytesFetched = 0;
  for (const f of ["redoxquest.js", "redoxquest.wasm"]) bytesTotal += sizes[f] || 0;
  for (const f in sizes) if (f.startsWith("fonts/") && f.endsWith(".woff2")) bytesTotal += sizes[f];

  let failed = false;  // the load failed: the card says so until a retry

  function showProgress() {
    if (failed) return;
    const share = bytesTotal ? Math.min(1, bytesFetched / bytesTotal) : 0;
    $("loading-bar").style.width = (share * 100).toFixed(1) + "%";
    const text = $("loading-text");
    text.textContent = text.dataset.progress.replace("{done}", Math.round(bytesFetched / 1024))
      .replace("{total}", Math.round(bytesTotal / 1024));
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    if (!response.body) {
      const whole = await response.arrayBuffer();
      bytesFetched += whole.byteLength;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader(), parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      bytesFetched += value.length;
      showProgress();
    }
    const all = new Uint8Array(length);
    let at = 0;
    for (const p of parts) all.set(p, at), at += p.length;
    return all.buffer;
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = url;
      s.onload = () => { bytesFetched += sizes[url] || 0; showProgress(); resolve(); };
      s.onerror = () => reject(new Error(`${url} did not load`));
      document.head.appendChild(s);
    });
  }

  // The faces the core's text widths describe, before the first frame, so that text fits its
  // boxes as on the desktop.
  async function loadFonts() {
    const faces = await (await fetch("fonts/fonts.json")).json();
    await Promise.all(faces.map(async (f) => {
      const face = new FontFace("Noto Sans", await fetchBytes("fonts/" + f.file),
                                { weight: f.weight, unicodeRange: f.unicodeRange });
      document.fonts.add(await face.load());
    }));
  }

  async function boot() {
    failed = false;
    showProgress();
    $("retry").hidden = true;
    try {
      const [wasm] = await Promise.all([fetchBytes("redoxquest.wasm"), loadScript("redoxquest.js"), loadFonts()]);
      game = await createRedoxQuest({ wasmBinary: wasm, page });
    } catch (e) {
      failed = true;
      const text = $("loading-text");
      text.textContent = text.dataset.failed.replace("{reason}", e && e.message || e);
      $("retry").hidden = false;
      return;
    }
    // The rest of start-up in steps, each a task of its own (a measure named rq-STEP), so that none
    // holds the page long.
    const step = async (name, f) => {
      await nextTask();
      const began = performance.now();
      f();
      performance.measure("rq-" + name, { start: began, end: performance.now() });
    };
    await step("inputs", () => {
      pointerInit();
      accessInit();
      pageInit();
    });
    await step("scene", () => game._rq_build(matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0));
    await step("launch", () => game._rq_start());
    if (testing) exposeTestHook();
    await step("first-frame", () => {
      fit();
      drawNow();
      $("loading").hidden = true;
      performance.mark("rq-first-frame");
      clockStart();
    });
    await step("sounds", () => sound.load());
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  // Resolves in a task of its own, after what the browser has waiting (input, painting).
  function nextTask() {
    return new Promise((ok) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => ok();
      channel.port2.postMessage(0);
    });
  }

  $("retry").addEventListener("click", () => { bytesFetched = 0; boot(); });

  // [SECTION] Canvas

  let width = 0, height = 0;
  let fullRedraw = true;
  let drawnRevision = -1;
  let framesDrawn = 0;  // frames that drew something
  // Milliseconds spent ticking the game, drawing its frames and keeping the screen-reader buttons.
  const work = { tick: 0, draw: 0, reader: 0 };

  // The canvas is sized to its CSS size times the device pixel ratio; the stage is stretched over
  // it on both axes.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr)), h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (w === width && h === height) return;
    canvas.width = width = w;
    canvas.height = height = h;
    fullRedraw = true;
    if (pending) return;  // its animation frame sees the new size
    requestFrame();
  }

  // A frame is worked out as soon as something may have changed, and an animation frame is asked
  // for only when it draws something: a screen at rest costs no animation frames even while
  // hidden clips play. Until that frame is drawn no other is worked out (the game keeps what it
  // drew last to tell what changed), so the animation frame draws everything up to its time.
  let pending = null;  // {commands, width, height}

  function requestFrame() {
    readerSync();
    if (!game || pending || stopped) return;
    timed(() => {
      pending = workOut();
    });
    if (pending) requestAnimationFrame(() => timed(drawPending));
  }

  function timed(f, what = "draw") {
    const began = performance.now();
    try {
      f();
    } finally {
      work[what] += performance.now() - began;
    }
  }

  // The commands that bring the canvas up to date, copied; null when nothing drawn changed.
  function workOut() {
    const revision = game._rq_revision();
    if (!fullRedraw && revision === drawnRevision) return null;
    const at = game._rq_frame(width, height, fullRedraw ? 1 : 0);
    const length = game._rq_frame_length();
    fullRedraw = false;
    drawnRevision = revision;
    if (!length) return null;
    return { commands: game.HEAPF32.slice(at >> 2, (at >> 2) + length), width, height };
  }

  function drawPending() {
    let frame = pending;
    pending = null;
    if (frame && (frame.width !== width || frame.height !== height)) fullRedraw = true, frame = null;
    if (!frame) frame = workOut();  // the canvas was resized (and cleared) meanwhile
    if (frame) run(frame.commands), ++framesDrawn;
    if (game._rq_revision() !== drawnRevision) requestFrame();  // a change since it was worked out
  }

  // Draws at once what is waiting and what changed since.
  function drawNow() {
    timed(drawPending);
    timed(drawPending);
  }

  let lastAreas = [];  // the device areas the last frame redrew
  const layers = [];  // offscreen canvases for groups, one per depth
  const shadowLayer = document.createElement("canvas");
  const measure = document.createElement("canvas").getContext("2d");
  const layouts = new Map();
  const pictures = new Map();

  function layer(depth) {
    let c = layers[depth];
    if (!c) c = layers[depth] = document.createElement("canvas");
    if (c.width !== width || c.height !== height) c.width = width, c.height = height;
    return c;
  }

  const rgba = (r, g, b, a) => `rgba(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)},${a})`;

  // Reads a paint at `i`; returns [style or null, next index].
  function paint(c, cmd, i) {
    const kind = cmd[i++];
    if (kind === 0) return [null, i];
    if (kind === 1) return [rgba(cmd[i], cmd[i + 1], cmd[i + 2], cmd[i + 3]), i + 4];
    let g;
    if (kind === 2) g = c.createLinearGradient(cmd[i], cmd[i + 1], cmd[i + 2], cmd[i + 3]), i += 4;
    else g = c.createRadialGradient(cmd[i], cmd[i + 1], cmd[i + 2], cmd[i + 3], cmd[i + 4], cmd[i + 5]), i += 6;
    const n = cmd[i++];
    for (let k = 0; k < n; ++k, i += 5) g.addColorStop(Math.min(1, Math.max(0, cmd[i])), rgba(cmd[i + 1], cmd[i + 2], cmd[i + 3], cmd[i + 4]));
    return [g, i];
  }

  function roundRect(c, x, y, w, h, r) {
    c.beginPath();
    if (r <= 0) return c.rect(x, y, w, h);
    const x1 = x + w, y1 = y + h;
    c.arc(x1 - r, y + r, r, -Math.PI / 2, 0);
    c.arc(x1 - r, y1 - r, r, 0, Math.PI / 2);
    c.arc(x + r, y1 - r, r, Math.PI / 2, Math.PI);
    c.arc(x + r, y + r, r, Math.PI, 1.5 * Math.PI);
    c.closePath();
  }

  const font = (family, size, weight, italic) => `${italic ? "italic " : ""}${weight} ${size}px "${family}"`;

  // Text is measured once, at one size, and its widths scaled to the size tried: canvas text
  // widths grow in step with the size, so the search for the size that fits sets no font and
  // measures nothing new after its first try.
  const referenceSize = 100;
  const measured = new Map();  // font at the reference size + "\u0001" + text -> its width there
  const fontMetrics = new Map();  // font at the reference size -> [ascent, descent] there
  let measureFont = "";
  function setMeasureFont(f) {
    if (f !== measureFont) measure.font = measureFont = f;
  }
  function referenceWidth(f, s) {
    const key = f + "\u0001" + s;
    let width = measured.get(key);
    if (width === undefined) {
      setMeasureFont(f);
      width = measure.measureText(s).width;
      if (measured.size > 16384) measured.clear();
      measured.set(key, width);
    }
    return width;
  }
  function referenceMetrics(f) {
    let m = fontMetrics.get(f);
    if (!m) {
      setMeasureFont(f);
      const hg = measure.measureText("Hg");
      m = [hg.fontBoundingBoxAscent ?? referenceSize * 1.069, hg.fontBoundingBoxDescent ?? referenceSize * 0.293];
      fontMetrics.set(f, m);
    }
    return m;
  }

  // Lines of `text` in a box `w` wide at `size`, or null when it does not stand inside the box:
  // wrapped at spaces (explicit line breaks kept), no word split, one line unless it wraps, and
  // no taller than `h`. As the desktop's layout, with the same half-unit slack.
  function fitLines(s, family, size, weight, italic, w, h, wrap) {
    const f = font(family, referenceSize, weight, italic), scale = size / referenceSize;
    const widthOf = (t) => referenceWidth(f, t) * scale;
    const [refAscent, refDescent] = referenceMetrics(f);
    const ascent = refAscent * scale, descent = refDescent * scale;
    const lineHeight = ascent + descent, slack = 0.5;
    const lines = [];
    for (const paragraph of s.split("\n")) {
      if (!wrap) {
        const width = widthOf(paragraph);
        if (width > w + slack) return null;
        lines.push({ text: paragraph, width });
        continue;
      }
      const words = paragraph.split(" ");
      let line = "";
      for (const word of words) {
        const tried = line ? line + " " + word : word;
        if (!line || widthOf(tried) <= w + slack) {
          line = tried;
        } else {
          lines.push(line);
          line = word;
        }
        if (widthOf(line) > w + slack) return null;  // a word wider than the box
      }
      lines.push(line);
    }
    if (lines.length * lineHeight > h + slack) return null;
    return {
      size, ascent, lineHeight,
      lines: lines.map((l) => typeof l === "string" ? { text: l, width: widthOf(l.trimEnd()) } : l),
    };
  }

  // The largest size that fits, found by halving the interval between one that fits and one
  // that does not; never below 4 px.
  function layout(s, family, size, weight, italic, w, h, wrap) {
    const key = [s, family, size, weight, italic, w, h, wrap].join("\u0001");
    let l = layouts.get(key);
    if (l) return l;
    const minSize = 4;
    size = Math.max(minSize, size);
    l = fitLines(s, family, size, weight, italic, w, h, wrap);
    if (!l) {
      let lo = minSize, hi = size;
      for (let i = 0; i < 12 && hi - lo > 0.05; ++i) {
        const mid = (lo + hi) / 2;
        if (fitLines(s, family, mid, weight, italic, w, h, wrap)) lo = mid; else hi = mid;
      }
      l = fitLines(s, family, lo, weight, italic, w, h, wrap) || fitLines(s, family, lo, weight, italic, Infinity, Infinity, wrap);
    }
    if (layouts.size > 4096) layouts.clear();
    layouts.set(key, l);
    return l;
  }

  // The pixels a Picture item shows, registered at run time under its name (as on the desktop);
  // a name with none draws nothing.
  function picture(name) {
    return pictures.get(name) || null;
  }

  // Carries out a frame's commands (opcodes as in draw_list.h).
  function run(cmd) {
    let c = ctx, i = 0;
    const groups = [];
    for (;;) {
      switch (cmd[i++]) {
      case 0: return;  // End
      case 1: {  // Frame
        const n = cmd[i++];
        c.save();
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.beginPath();
        lastAreas = [];
        for (let k = 0; k < n; ++k, i += 4) c.rect(cmd[i], cmd[i + 1], cmd[i + 2], cmd[i + 3]), lastAreas.push(Array.from(cmd.subarray(i, i + 4)));
        c.clip();
        c.fillStyle = "#000";  // what shows where the scene draws nothing
        c.fillRect(0, 0, width, height);
        c.lineJoin = "round";
        c.lineCap = "round";
        break;
      }
      case 2: c.restore(); break;  // FrameEnd
      case 3: c.setTransform(cmd[i], cmd[i + 1], cmd[i + 2], cmd[i + 3], cmd[i + 4], cmd[i + 5]); i += 6; break;
      case 4: c.beginPath(); c.rect(cmd[i], cmd[i + 1], cmd[i + 2], cmd[i + 3]); i += 4; break;
      case 5: roundRect(c, cmd[i], cmd[i + 1], cmd[i + 2], cmd[i + 3], cmd[i + 4]); i += 5; break;
      case 6: {  // Ellipse
        const w = cmd[i + 2], h = cmd[i + 3];
        c.beginPath();
        if (w > 0 && h > 0) c.ellipse(cmd[i] + w / 2, cmd[i + 1] + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI), c.closePath();
        i += 4;
        break;
      }
      case 7: {  // Path
        const n = cmd[i++];
        c.beginPath();
        for (let k = 0; k < n; ++k) {
          const seg = cmd[i++];
          if (seg === 0) c.moveTo(cmd[i], cmd[i + 1]), i += 2;
          else if (seg === 1) c.lineTo(cmd[i], cmd[i + 1]), i += 2;
          else if (seg === 2) c.bezierCurveTo(cmd[i], cmd[i + 1], cmd[i + 2], cmd[i + 3], cmd[i + 4], cmd[i + 5]), i += 6;
          else c.closePath();
        }
        break;
      }
      case 8: {  // Fill
        const [style, next] = paint(c, cmd, i);
        i = next;
        if (style) c.fillStyle = style, c.fill();
        break;
      }
      case 9: {  // Stroke
        const w = cmd[i++];
        const [style, next] = paint(c, cmd, i);
        i = next;
        if (style) c.lineWidth = w, c.strokeStyle = style, c.stroke();
        break;
      }
      case 10: {  // Text
        const s = text(game._rq_string(cmd[i])), family = text(game._rq_string(cmd[i + 1]));
        const x = cmd[i + 2], y = cmd[i + 3], w = cmd[i + 4], h = cmd[i + 5], size = cmd[i + 6];
        const weight = cmd[i + 7], italic = cmd[i + 8] === 1, align = cmd[i + 9], wrap = cmd[i + 10] === 1;
        const middle = cmd[i + 11] === 1;
        c.fillStyle = rgba(cmd[i + 12], cmd[i + 13], cmd[i + 14], cmd[i + 15]);
        i += 16;
        const l = layout(s, family, size, weight, italic, w, h, wrap);
        c.font = font(family, l.size, weight, italic);
        c.textBaseline = "alphabetic";
        c.textAlign = "left";
        let ty = y + (middle ? (h - l.lines.length * l.lineHeight) / 2 : 0) + l.ascent;
        for (const line of l.lines) {
          const lx = align === 0 ? x : align === 1 ? x + (w - line.width) / 2 : x + w - line.width;
          c.fillText(line.text, lx, ty);
          ty += l.lineHeight;
        }
        break;
      }
      case 11: {  // Picture
        const p = picture(text(game._rq_string(cmd[i])));
        if (p) {
          c.globalAlpha = cmd[i + 5];
          c.drawImage(p, cmd[i + 1], cmd[i + 2], cmd[i + 3], cmd[i + 4]);
          c.globalAlpha = 1;
        }
        i += 6;
        break;
      }
      case 12: {  // GroupBegin
        const x = cmd[i], y = cmd[i + 1], w = cmd[i + 2], h = cmd[i + 3];
        i += 4;
        const l = layer(groups.length), lc = l.getContext("2d");
        lc.setTransform(1, 0, 0, 1, 0, 0);
        lc.clearRect(x, y, w, h);
        lc.save();
        lc.beginPath();
        lc.rect(x, y, w, h);
        lc.clip();
        lc.lineJoin = "round";
        lc.lineCap = "round";
        groups.push({ parent: c, canvas: l, x, y, w, h });
        c = lc;
        break;
      }
      case 13: {  // GroupEnd
        const alpha = cmd[i], shade = cmd[i + 1], shadowed = cmd[i + 2] === 1;
        i += 3;
        const g = groups.pop(), lc = c;
        lc.restore();
        lc.setTransform(1, 0, 0, 1, 0, 0);
        const p = g.parent;
        p.save();
        p.setTransform(1, 0, 0, 1, 0, 0);
        if (shadowed) {
          const dx = cmd[i], dy = cmd[i + 1], color = rgba(cmd[i + 2], cmd[i + 3], cmd[i + 4], cmd[i + 5] * alpha);
          i += 6;
          if (shadowLayer.width !== width || shadowLayer.height !== height) shadowLayer.width = width, shadowLayer.height = height;
          const sc = shadowLayer.getContext("2d");
          sc.globalCompositeOperation = "copy";
          sc.drawImage(g.canvas, g.x, g.y, g.w, g.h, g.x, g.y, g.w, g.h);
          sc.globalCompositeOperation = "source-in";
          sc.fillStyle = color;
          sc.fillRect(g.x, g.y, g.w, g.h);
          sc.globalCompositeOperation = "source-over";
          p.drawImage(shadowLayer, g.x, g.y, g.w, g.h, g.x + dx, g.y + dy, g.w, g.h);
        }
        if (shade > 0) {
          lc.save();
          lc.globalCompositeOperation = "source-atop";
          lc.fillStyle = `rgba(0,0,0,${shade})`;
          lc.fillRect(g.x, g.y, g.w, g.h);
          lc.restore();
        }
        p.globalAlpha = alpha;
        p.drawImage(g.canvas, g.x, g.y, g.w, g.h, g.x, g.y, g.w, g.h);
        p.restore();
        c = p;
        break;
      }
      default:
        console.error("redoxquest: unknown draw command at " + (i - 1));
        return;
      }
    }
  }

  // [SECTION] Clock

  const tickMs = 1000 / ticksPerSecond;
  // The longest sleep, a minute: the page looks in at least that often.
  const maxQuietTicks = ticksPerSecond * 60;
  let clockStartAt = 0, ticksRun = 0, clockTimer = 0, stopped = false, clockRunning = false;
  let wakes = 0;  // times the clock's timer fired

  function clockStart() {
    clockStartAt = performance.now();
    ticksRun = 0;
    clockRunning = true;
    runDueTicks();
  }

  // Runs the ticks that are due, then sleeps until the next one that changes what is seen or heard
  // (rq_quiet, the runtime's rest): the ticks slept through run when it wakes, or before the next
  // input, as they would have run. A page that was hidden (its timers throttled) or asleep catches
  // up at once, up to maxCatchUpTicks.
  function runDueTicks() {
    clearTimeout(clockTimer);
    if (stopped || !clockRunning) return;
    const now = performance.now();
    let due = Math.floor((now - clockStartAt) / tickMs) - ticksRun;
    if (due > maxCatchUpTicks) {
      ticksRun += due - maxCatchUpTicks;
      due = maxCatchUpTicks;
    }
    let quiet = 0;
    timed(() => {
      if (due > 0) game._rq_tick(due), ticksRun += due;
      if (!stopped) quiet = game._rq_quiet(maxQuietTicks);
    }, "tick");
    if (due > 0) changed();
    if (stopped) return;
    const next = clockStartAt + (ticksRun + quiet + 1) * tickMs;
    clockTimer = setTimeout(() => { ++wakes; runDueTicks(); }, Math.max(0, next - performance.now()));
  }

  // Input and other news for the game: the ticks slept through first, then `f`, then what it
  // changed drawn, and the clock planned anew.
  function input(f) {
    if (!game || stopped) return;
    runDueTicks();
    f();
    changed();
    runDueTicks();
  }

  // The page's work for a change (a frame, the screen-reader buttons, announcements) only when
  // the game's revision moved.
  let changedRevision = -1;
  function changed() {
    if (!game || stopped) return;
    const revision = game._rq_revision();
    if (revision === changedRevision && !fullRedraw) return;
    changedRevision = revision;
    requestFrame();
  }

  // [SECTION] Pointer

  let pointerId = null;

  function design(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / r.width * designWidth, (e.clientY - r.top) / r.height * designHeight];
  }

  function pointerInit() {
    // One pointer is the game's pointer; others are ignored while it is down.
    canvas.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      if (pointerId !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
      pointerId = e.pointerId;
      canvas.setPointerCapture?.(e.pointerId);
      const [x, y] = design(e);
      input(() => game._rq_pointer(0, x, y));
    });
    canvas.addEventListener("pointermove", (e) => {
      if (pointerId !== null && e.pointerId !== pointerId) return;
      if (pointerId === null && e.pointerType !== "mouse") return;
      const [x, y] = design(e);
      input(() => game._rq_pointer(1, x, y));
    });
    const up = (e) => {
      if (e.pointerId !== pointerId) return;
      e.preventDefault();
      pointerId = null;
      const [x, y] = design(e);
      input(() => {
        game._rq_pointer(1, x, y);
        game._rq_pointer(2, x, y);
      });
      sound.unlock();  // audio may start on a release, not on a press
    };
    canvas.addEventListener("pointerup", up);
    // The browser took the finger for a pinch (zoom is the player's): no tap and no drop.
    canvas.addEventListener("pointercancel", (e) => {
      if (e.pointerId !== pointerId) return;
      pointerId = null;
      input(() => game._rq_pointer(3, 0, 0));
    });
    // The browser's own gestures on the canvas, save two fingers' zoom (touch-action: pinch-zoom),
    // are not the game's: no long-press menu, no double-tap zoom, no click after a touch.
    for (const type of ["touchend", "contextmenu", "dblclick"])
      canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

  // [SECTION] Access

  // The canvas is hidden from screen readers; over it stands what they read instead (rq_reader):
  // the screen's title as a heading, what it shows as text, and an invisible button for each
  // control the player can act on, named as the game speaks it, among the short statuses (lives,
  // counts, stars), in reading order. They are asked for again only when the game's revision moved,
  // and an element is touched only where its line changed, so the page is left alone while the
  // screen stays as it is and a focused button stays focused. Activating one taps the control's
  // centre through the game. They take no pointer: touch and mouse go to the canvas as ever.
  const reader = $("reader"), said = $("said");
  const readerItems = new Map();  // key -> element
  const readerTags = { h: "H1", t: "P", b: "BUTTON" };
  let readerRevision = -1, readerLines = "";
  let refocus = false;  // the focused button went with its screen: the next screen's first takes it
  let keysToGame = false;

  function readerSync() {
    if (game && !stopped) timed(syncReader, "reader");
  }

  function syncReader() {
    const revision = game._rq_revision();
    if (revision !== readerRevision) {
      readerRevision = revision;
      keysToGame = game._rq_keyboard() === 1;
      document.body.classList.toggle("keys-to-game", keysToGame);
      const lines = text(game._rq_reader());
      if (lines !== readerLines) readerLines = lines, layReader(lines);
      // Announcements move the revision too.
      const news = text(game._rq_announcements());
      if (news) for (const line of news.split("\n")) if (line) announce(line);
    }
  }

  function layReader(lines) {
    const focused = document.activeElement;
    const kept = new Set();
    let next = reader.firstChild, ring = null;
    for (const line of lines.split("\n")) {
      if (!line) continue;
      const [kind, key, name, x, y, w, h, flags] = line.split("\t");
      kept.add(key);
      let b = readerItems.get(key);
      if (b && b.tagName !== readerTags[kind]) {  // a control armed where its name stood as text
        if (b === next) next = next.nextSibling;
        if (b === focused) refocus = true;
        b.remove();
        b = null;
      }
      if (!b) {
        b = document.createElement(readerTags[kind]);
        b.dataset.key = key;
        if (kind === "b") {
          b.type = "button";
          b.addEventListener("click", () => tapButton(b));
        }
        readerItems.set(key, b);
      }
      if (b.textContent !== name) b.textContent = name;
      if (kind === "b") {
        // A held piece is pressed; a place waits, unavailable, until a piece is held.
        if (flags.includes("p")) b.setAttribute("aria-pressed", "true"); else b.removeAttribute("aria-pressed");
        if (flags.includes("w")) b.setAttribute("aria-disabled", "true"); else b.removeAttribute("aria-disabled");
        if (flags.includes("f")) ring = b;
      }
      const place = `left:${x / designWidth * 100}%;top:${y / designHeight * 100}%;` +
                    `width:${w / designWidth * 100}%;height:${h / designHeight * 100}%`;
      if (b.dataset.place !== place) {
        b.dataset.place = place;
        b.style.cssText = place;
        b.dataset.x = Number(x) + Number(w) / 2;
        b.dataset.y = Number(y) + Number(h) / 2;
      }
      if (b === next) next = next.nextSibling;
      else reader.insertBefore(b, next);  // in reading order
    }
    for (const [key, b] of readerItems) {
      if (kept.has(key)) continue;
      if (b === focused) refocus = true;
      b.remove();
      readerItems.delete(key);
    }
    // Keyboard play: the page's focus follows the game's ring, so a screen reader says what the
    // ring is on.
    if (keysToGame && ring) {
      refocus = false;
      if (document.activeElement !== ring) ring.focus({ preventScroll: true });
      return;
    }
    if (focused && reader.contains(focused) && document.activeElement !== focused) focused.focus({ preventScroll: true });
    const lost = !document.activeElement || document.activeElement === document.body;
    const first = reader.querySelector("button");
    if (refocus && first && lost && !keysToGame) {
      refocus = false;
      first.focus({ preventScroll: true });
    }
  }

  // A screen reader's activation: a tap at the control's centre, as a finger's there, save that
  // it holds a piece up as tap to place does.
  function tapButton(b) {
    if (!game || stopped || pointerId !== null) return;
    const x = Number(b.dataset.x), y = Number(b.dataset.y);
    input(() => game._rq_reader_tap(x, y));
    sound.unlock();
  }

  // The live region says each announcement once; a few stay so that one said twice in a row is
  // still new to it.
  function announce(line) {
    const p = document.createElement("p");
    p.textContent = line;
    said.appendChild(p);
    while (said.childNodes.length > 3) said.firstChild.remove();
  }

  // With keyboard play on, Tab, Shift+Tab, Enter and Space are the game's; with it off the browser
  // keeps them, and Tab walks the buttons above.
  function accessInit() {
    addEventListener("keydown", (e) => {
      if (!game || stopped || e.altKey || e.ctrlKey || e.metaKey) return;
      const key = e.key === "Tab" ? (e.shiftKey ? 1 : 0) : e.key === "Enter" || e.key === " " ? 2 : -1;
      if (key < 0 || getComputedStyle($("turn")).display !== "none" || !game._rq_keyboard()) return;
      e.preventDefault();  // the ring moves, and the page's focus follows it (layReader)
      if (key === 2 && e.repeat) return;  // a held Enter taps once
      input(() => game._rq_key(key));
      sound.unlock();
    });
  }

  // [SECTION] Sound

  // As on the desktop: a one-shot sound plays once per start, each on its own; a stop fades out
  // every copy; a looping start plays round until stopped (a second start changes nothing).
  // "music" and "music-low" are the one track at full and at a third of the volume, both running
  // in step from the first start of either; a stop fades its track to silence and a start fades it
  // back in where the music has got to. Sounds asked for before their buffers are made: looping
  // ones start when they arrive, one-shots are dropped. Each sound plays at the volume of its group
  // (the wasm says which): a start at the volume as it is, what plays eased to a new one.
  // The AudioContext is set up at the first tap, as nothing can play before one: until then the
  // looping sounds the game wants wait for it, and the spoken sounds wait to be decoded. The
  // worker that makes the synthesised sounds is ended once it has made the last of them.
  const sound = (() => {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    let context = null;
    let worker = null;
    const buffers = new Map();
    const waiting = new Map();  // name -> what waits for the context: Ogg bytes, or channel data
    const playing = new Map();  // name -> [{source, gain, group}], none of them stopping
    const looping = new Map();  // name -> its group while the game wants it on
    const fade = 0.03;  // seconds
    const tracks = { music: 1, "music-low": 1 / 3 };
    const musicGroup = 0;
    const levels = [1, 1, 1];  // the groups' volumes as gains: music, effects, voice
    let trackGains = null;

    function ramp(param, to, seconds) {
      const now = context.currentTime;
      param.cancelScheduledValues(now);
      param.setValueAtTime(param.value, now);
      param.linearRampToValueAtTime(to, now + seconds);
    }

    function startTracks() {
      if (trackGains || !context || !buffers.has("music")) return;
      trackGains = {};
      const at = context.currentTime + 0.02;
      for (const name in tracks) {
        const gain = context.createGain();
        gain.gain.value = 0;
        gain.connect(context.destination);
        const source = context.createBufferSource();
        source.buffer = buffers.get("music");
        source.loop = true;
        source.connect(gain);
        source.start(at);
        trackGains[name] = gain;
      }
    }

    function setTrack(name, on) {
      startTracks();
      if (!trackGains) return;
      ramp(trackGains[name].gain, on ? tracks[name] * levels[musicGroup] : 0, on ? 0.08 : 0.25);
    }

    function play(name, loops, group) {
      const buffer = buffers.get(name);
      if (!buffer || !context) return;
      const gain = context.createGain();
      gain.gain.value = levels[group];
      gain.connect(context.destination);
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = loops;
      source.connect(gain);
      const copies = playing.get(name) || [];
      const copy = { source, gain, group };
      copies.push(copy);
      playing.set(name, copies);
      source.onended = () => {
        const left = playing.get(name) || [];
        const at = left.indexOf(copy);
        if (at >= 0) left.splice(at, 1);
      };
      source.start();
    }

    function arrived(name, buffer) {
      buffers.set(name, buffer);
      if (name === "music") {
        for (const t in tracks) if (looping.has(t)) setTrack(t, true);
      } else if (looping.has(name)) {
        play(name, true, looping.get(name));
      }
    }

    // A synthesised sound's channels into a buffer; one needs no context where the browser can
    // make buffers by themselves.
    function made(name, rate, channels) {
      let buffer = null;
      const options = { numberOfChannels: channels.length, length: channels[0].length, sampleRate: rate };
      try {
        buffer = new AudioBuffer(options);
      } catch (e) {
        if (!context) return waiting.set(name, { rate, channels });
        buffer = context.createBuffer(options.numberOfChannels, options.length, rate);
      }
      channels.forEach((data, ch) => buffer.copyToChannel(data, ch));
      arrived(name, buffer);
    }

    async function decode(name, bytes) {
      try {
        arrived(name, await context.decodeAudioData(bytes));
      } catch (e) {
        console.warn("redoxquest: sound " + name + " did not load", e);
      }
    }

    function setUp() {
      if (context || !AudioContextClass) return;
      context = new AudioContextClass({ latencyHint: "interactive" });
      context.onstatechange = () => { if (context.state === "running") unlocked = true; };
      for (const [name, w] of waiting) w.channels ? made(name, w.rate, w.channels) : decode(name, w);
      waiting.clear();
      for (const [name, group] of looping) name in tracks ? setTrack(name, true) : play(name, true, group);
    }

    return {
      get context() { return context; },
      loaded: () => [...buffers.keys()],
      working: () => worker !== null,
      start(name, loops, group) {
        if (name in tracks) {
          looping.set(name, musicGroup);
          return setTrack(name, true);
        }
        if (loops) {
          if (looping.has(name)) return;
          looping.set(name, group);
        }
        // One-shots asked for while the context cannot play yet would all sound at the first tap.
        if (!loops && (!context || context.state !== "running")) return;
        play(name, loops, group);
      },
      // The groups' volumes, 0 to 1. A track that is off keeps its fade to silence.
      setGains(values) {
        values.forEach((v, k) => { levels[k] = v; });
        if (!context) return;
        for (const copies of playing.values())
          for (const { gain, group } of copies) ramp(gain.gain, levels[group], fade);
        if (trackGains)
          for (const t in tracks) if (looping.has(t)) ramp(trackGains[t].gain, tracks[t] * levels[musicGroup], fade);
      },
      gains: () => [...levels],
      trackGains: () => (trackGains ? Object.keys(tracks).map((t) => trackGains[t].gain.value) : null),
      stop(name) {
        looping.delete(name);
        if (name in tracks) return setTrack(name, false);
        const now = context ? context.currentTime : 0;
        for (const { source, gain } of playing.get(name) || []) {
          gain.gain.setValueAtTime(gain.gain.value, now);
          gain.gain.linearRampToValueAtTime(0, now + fade);
          source.stop(now + fade);
        }
        playing.delete(name);
      },
      // At a tap: sets the context up, and lets it play.
      unlock() {
        setUp();
        if (context && context.state !== "running") context.resume().catch(() => {});
      },
      suspend(hidden) {
        if (!context) return;
        if (hidden) context.suspend().catch(() => {});
        else if (unlocked) context.resume().catch(() => {});
      },
      // The synthesised sounds from the worker, the spoken ones from their Ogg files.
      load() {
        if (!AudioContextClass) return;
        const names = text(game._rq_sound_names()).split("\n").filter((n) => n && n !== "music-low");
        const fetchSpoken = async (name) => {
          try {
            const bytes = await (await fetch("sounds/" + name + ".ogg")).arrayBuffer();
            if (context) decode(name, bytes); else waiting.set(name, bytes);
          } catch (e) {
            console.warn("redoxquest: sound " + name + " did not load", e);
          }
        };
        let toMake = names.length;
        worker = new Worker("synth-worker.js");
        worker.onmessage = (event) => {
          const m = event.data;
          if (m.unknown) fetchSpoken(m.name);
          else made(m.name, m.rate, m.channels);
          if (m.name === "music") performance.mark("rq-music-made");
          // The last answer: the worker and its memory go.
          if (--toMake === 0) {
            worker.terminate();
            worker = null;
          }
        };
        // Short sounds first; the music last, as it takes longest.
        names.sort((a, b) => (a === "music") - (b === "music"));
        for (const name of names) worker.postMessage({ name });
      },
    };
  })();
  let unlocked = false;

  // [SECTION] Page

  let wakeLock = null, wantAwake = false;

  async function keepAwake() {
    wantAwake = true;
    if (!("wakeLock" in navigator) || document.visibilityState !== "visible" || wakeLock) return;
    try {
      wakeLock = await navigator.wakeLock.request("screen");
      wakeLock.addEventListener("release", () => { wakeLock = null; });
    } catch (e) {
      wakeLock = null;
    }
  }

  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }

  const page = {
    storeGet(key) {
      try {
        const s = storage();
        return s ? s.getItem(key) : null;
      } catch (e) {
        return null;
      }
    },
    storeSet(key, value) {
      try {
        const s = storage();
        if (!s) return false;
        s.setItem(key, value);
        keepStored();
        return true;
      } catch (e) {
        return false;
      }
    },
    soundStart: (name, loops, group) => sound.start(name, loops, group),
    soundGains: (values) => sound.setGains(values),
    soundStop: (name) => sound.stop(name),
    open(url) {
      window.open(url, "_blank", "noopener,noreferrer");
    },
    // The promotional item, decoded by the browser as an image and handed over as pixels.
    async mediaLoad(url, id) {
      try {
        const response = await fetch(url, { mode: "cors", credentials: "omit" });
        const blob = await response.blob();
        if (!response.ok || !blob.type.startsWith("image/")) return;
        const bitmap = await createImageBitmap(blob);
        const c = document.createElement("canvas");
        c.width = bitmap.width, c.height = bitmap.height;
        const cc = c.getContext("2d");
        cc.drawImage(bitmap, 0, 0);
        const pixels = cc.getImageData(0, 0, c.width, c.height).data;
        const at = game._malloc(pixels.length);
        game.HEAPU8.set(pixels, at);
        input(() => game._rq_media_arrived(id, c.width, c.height, at));
      } catch (e) {
        // No item this launch: the panel keeps its own look.
      }
    },
    log: (line) => console.log("redoxquest: " + line),
    keepAwake,
    exit() {
      stopped = true;
      reader.replaceChildren();
      clearTimeout(clockTimer);
      sound.suspend(true);
      $("closed").hidden = false;
    },
  };

  // Once there is progress to lose, the browser is asked to keep the site's storage through storage
  // pressure; its answer is kept beside the progress (redoxquest.persisted: "1" or "0") and it is
  // asked again at a later launch only while it said no (installing the game may change that).
  const persistedKey = "redoxquest.persisted";
  let persistAsked = false;
  function keepStored() {
    if (persistAsked || !navigator.storage?.persist) return;
    persistAsked = true;
    if (page.storeGet(persistedKey) === "1") return;
    navigator.storage.persist().then((kept) => {
      try {
        storage()?.setItem(persistedKey, kept ? "1" : "0");
      } catch (e) {
        // Full or refused: it is asked again next time.
      }
    }, () => {});
  }

  function pageInit() {
    addEventListener("resize", fit);
    window.visualViewport?.addEventListener("resize", fit);
    new ResizeObserver(fit).observe(canvas);

    document.addEventListener("visibilitychange", () => {
      const visible = document.visibilityState === "visible";
      if (visible) fullRedraw = true;
      input(() => game._rq_active(visible ? 1 : 0));
      sound.suspend(!visible);
      if (visible && wantAwake) keepAwake();
    });

    // The back key, as far as a page can: an entry of our own in the history takes it.
    history.pushState({ redoxquest: true }, "");
    addEventListener("popstate", () => {
      let kept = false;
      input(() => { kept = game._rq_back_key() === 1; });
      if (kept) history.pushState({ redoxquest: true }, "");
      else history.back();
    });

    $("fullscreen").addEventListener("click", async () => {
      try {
        await document.documentElement.requestFullscreen({ navigationUI: "hide" });
        await screen.orientation.lock("landscape");
      } catch (e) {
        // Not every browser lets a page go full screen or turn the screen.
      }
    });
    let install = null;
    addEventListener("beforeinstallprompt", (e) => {
      e.preventDefault();
      install = e;
      $("install").hidden = false;
    });
    $("install").addEventListener("click", async () => {
      if (!install) return;
      install.prompt();
      await install.userChoice.catch(() => {});
      install = null;
      $("install").hidden = true;
    });
    $("again").addEventListener("click", () => location.reload());
  }

  // With ?test in the address: the live scene for browser tests, in the driver's words.
  function exposeTestHook() {
    // The game as it stands now: the ticks the clock slept through run first, as before input.
    const now = (f) => (...args) => (runDueTicks(), f(...args));
    window.rqTest = {
      print: now((path) => withText(path, (at) => text(game._rq_print(at)))),
      controls: now(() => text(game._rq_controls()).split("\n").filter(Boolean)),
      reducedMotion: now(() => game._rq_reduced_motion() === 1),
      tick: now(() => game._rq_tick_count()),
      audio: () => (sound.context ? sound.context.state : "none"),
      // The page at rest: whether the sound worker lives, how often the clock's timer fired.
      worker: () => sound.working(),
      wakes: () => wakes,
      wasmBytes: () => game.HEAPU8.length,
      sounds: () => sound.loaded(),
      gains: () => sound.gains(),
      trackGains: () => sound.trackGains(),
      frames: () => framesDrawn,
      work: () => ({ ...work }),
      // How far the canvas, brought up to date frame by frame, is from a frame drawn whole: the
      // largest difference of a colour channel, how many channel values differ by more than 2 of
      // how many, and the areas the last frame redrew (the canvas is drawn whole afterwards).
      redrawDifference: () => {
        drawNow();
        const areas = lastAreas;
        const kept = ctx.getImageData(0, 0, width, height).data;
        fullRedraw = true;
        drawNow();
        const whole = ctx.getImageData(0, 0, width, height).data;
        let most = 0, where = -1, count = 0;
        for (let i = 0; i < kept.length; ++i) {
          const d = Math.abs(kept[i] - whole[i]);
          if (d > 2) ++count;
          if (d > most) most = d, where = i >> 2;
        }
        return { most, x: where % width, y: Math.floor(where / width), count, of: kept.length, areas };
      },
    };
  }
  boot();
})();
