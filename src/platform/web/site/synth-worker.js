// Makes the game's synthesised sounds with the project's synthesiser compiled to wasm, away from
// the page's thread (the minute of music takes seconds). Asked {name}, it answers
// {name, rate, channels, samples} with the samples interleaved, or {name, unknown: true}.
importScripts("synth.js");

const ready = createSynth({ noInitialRun: true });

self.onmessage = async (event) => {
  const name = event.data.name;
  const synth = await ready;
  const bytes = new TextEncoder().encode(name + "\0");
  const text = synth._malloc(bytes.length), out = synth._malloc(8);
  synth.HEAPU8.set(bytes, text);
  const at = synth._rq_synth_render(text, out, out + 4);
  synth._free(text);
  if (!at) {
    synth._free(out);
    self.postMessage({ name, unknown: true });
    return;
  }
  const frames = synth.HEAP32[out >> 2], channels = synth.HEAP32[(out >> 2) + 1];
  synth._free(out);
  const samples = synth.HEAPF32.slice(at >> 2, (at >> 2) + frames * channels);
  self.postMessage({ name, rate: synth._rq_synth_rate(), channels, samples }, [samples.buffer]);
};
