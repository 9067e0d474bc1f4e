// Makes the game's synthesised sounds with the project's synthesiser compiled to wasm, away from
// the page's thread (the minute of music takes seconds). Asked {name}, it answers
// {name, rate, channels} with one Float32Array a channel, or {name, unknown: true}: the page only
// copies them into its buffers. The page ends the worker once every sound is made.
importScripts("synth.js");

const ready = createSynth({ noInitialRun: true });

self.onmessage = async (event) => {
  const name = event.data.name;
  const synth = await ready;
  const bytes = new TextEncoder().encode(name + "\0");
  const text = synth._malloc(bytes.length), out = synth._malloc(8);
  synth.HEAPU8.set(bytes, text);
  const left = synth._rq_synth_render(text, out, out + 4);
  synth._free(text);
  if (!left) {
    synth._free(out);
    self.postMessage({ name, unknown: true });
    return;
  }
  const frames = synth.HEAP32[out >> 2], channels = synth.HEAP32[(out >> 2) + 1];
  synth._free(out);
  const copy = (at) => synth.HEAPF32.slice(at >> 2, (at >> 2) + frames);
  const data = channels === 2 ? [copy(left), copy(synth._rq_synth_right())] : [copy(left)];
  self.postMessage({ name, rate: synth._rq_synth_rate(), channels: data }, data.map((d) => d.buffer));
};
