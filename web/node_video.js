// vek-replay in node: node has no page, so the SDL emulation's video gets
// the few page objects it touches from here, the way SDL's dummy video
// driver serves the native tools: a canvas that keeps no picture, no input
// events, no gamepads. Play never reads a picture back, so the replay's
// result is the game's own.
(function() {
  function nothing() {}
  function blank(w, h) {
    return { width: w, height: h, data: new Uint8ClampedArray(Math.max(w * h * 4, 0)) };
  }
  function canvas() {
    var context = {
      save: nothing, restore: nothing, fillRect: nothing, drawImage: nothing, putImageData: nothing,
      getImageData: function(x, y, w, h) { return blank(w, h); },
      createImageData: function(w, h) { return blank(w, h); },
    };
    return {
      width: 0, height: 0, addEventListener: nothing, requestPointerLock: nothing,
      getContext: function() { return context; },
    };
  }
  var events = { addEventListener: nothing, removeEventListener: nothing };
  globalThis.window = globalThis.window || Object.assign({ URL: URL }, events);
  globalThis.document = globalThis.document ||
    Object.assign({ createElement: canvas, exitPointerLock: nothing }, events);
  globalThis.navigator = globalThis.navigator || {};
  Module['canvas'] = canvas();
  Module['doNotCaptureKeyboard'] = true;
})();
