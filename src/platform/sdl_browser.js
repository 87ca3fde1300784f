// The page's SDL is Emscripten's emulation of SDL 1.2 on a canvas. Where it
// does not do what SDL 1.2 does in the calls the game makes, these take its
// place, so that the game's own code is the same on every machine.
mergeInto(LibraryManager.library, {
  // Once, when the page starts. Every canvas of the emulation is read back
  // (pictures on loading, the screen under each lock), so each context is
  // made for that; the screen's canvas is opaque, so the emulation need not
  // force every pixel opaque on each lock. And the key codes Chromium gives
  // = - and ; (187, 189, 186), which the emulation's table lacks, become SDL's.
  $vekPageSetUp__deps: ['$SDL', '$Browser'],
  $vekPageSetUp__postset:
    'var vekCreateContext = Browser.createContext;' +
    'Browser.createContext = function(canvas, useWebGL, setInModule, attributes) {' +
    '  if (!useWebGL) {' +
    '    canvas.getContext("2d", { alpha: canvas !== Module["canvas"], willReadFrequently: true });' +
    '  }' +
    '  return vekCreateContext(canvas, useWebGL, setInModule, attributes);' +
    '};' +
    'SDL.defaults.opaqueFrontBuffer = false;' +
    'SDL.keyCodes[187] = 61; SDL.keyCodes[189] = 45; SDL.keyCodes[186] = 59;',
  $vekPageSetUp: {},

  // Missing from the emulation: every surface already has the screen's
  // format, so the copy is a plain one.
  SDL_DisplayFormat__deps: ['SDL_ConvertSurface', '$vekPageSetUp'],
  SDL_DisplayFormat: function(surf) {
    return _SDL_ConvertSurface(surf);
  },

  // A no-op in the emulation, which draws with the canvas: the key colour is
  // made transparent in the surface's canvas instead, so blits leave those
  // pixels out. The game keys each picture once, after loading it.
  SDL_SetColorKey__deps: ['$SDL'],
  SDL_SetColorKey: function(surf, flag, key) {
    var data = SDL.surfaces[surf];
    if (!data || !data.ctx) {
      return -1;
    }
    if (!(flag & 0x00020000 /* SDL_SRCCOLORKEY */)) {
      return 0;
    }
    var image = data.ctx.getImageData(0, 0, data.width, data.height);
    var pixels = new Uint32Array(image.data.buffer);
    var rgb = key & 0xffffff;
    for (var i = 0; i < pixels.length; i++) {
      if ((pixels[i] & 0xffffff) === rgb) {
        pixels[i] = 0;
      }
    }
    data.ctx.putImageData(image, 0, 0);
    return 0;
  },

  // SDL 1.2 takes only the target's position from the target rectangle; the
  // emulation also clips with its size, so a 0 x 0 target (the game's usual
  // one) drew nothing once the screen had a clip rectangle. The size is the
  // source's, as SDL 1.2 has it.
  // After a blit onto any surface but the screen, the emulation also copies
  // that surface's whole canvas into its memory, for programs that read
  // pixels without locking; the game locks first (the emulation always asks
  // for it), and a lock reads the canvas itself. That copy (milliseconds for
  // a screen-sized surface, on every blit) is left out: the blit is done as
  // onto the screen.
  SDL_UpperBlit__deps: ['$SDL', '$vekPageSetUp'],
  SDL_UpperBlit: function(src, srcrect, dst, dstrect) {
    if (dstrect) {
      var from = srcrect ? SDL.loadRect(srcrect) : { w: SDL.surfaces[src].width, h: SDL.surfaces[src].height };
      {{{ makeSetValue('dstrect', C_STRUCTS.SDL_Rect.w, 'from.w', 'i32') }}};
      {{{ makeSetValue('dstrect', C_STRUCTS.SDL_Rect.h, 'from.h', 'i32') }}};
    }
    var screen = SDL.screen;
    SDL.screen = dst;
    try {
      return SDL.blitSurface(src, srcrect, dst, dstrect, false);
    } finally {
      SDL.screen = screen;
    }
  },

  // The emulation throws here. The page mixes each sound on a channel of its
  // own, so a chunk's volume is that of the channels playing it; the game
  // sets it right after starting a sound, and for every sound when the
  // master volume changes.
  Mix_VolumeChunk__deps: ['$SDL'],
  Mix_VolumeChunk: function(chunk, volume) {
    var info = SDL.audios[chunk];
    if (!info) {
      return 0;
    }
    var before = info.vekVolume === undefined ? 128 : info.vekVolume;
    if (volume >= 0) {
      info.vekVolume = Math.min(volume, 128);
      for (var i = 0; i < SDL.numChannels; i++) {
        var channel = SDL.channels[i];
        if (channel.audio && channel.audio.resource === info) {
          SDL.setGetVolume(channel, info.vekVolume);
        }
      }
    }
    return before;
  },

  // SDL_mixer 1.2 stops the music that is playing without a word; the
  // emulation reports it as an error on the console first. The music is
  // paused here, so the emulation's own start finds none playing.
  $vekEmulationPlayMusic__deps: LibraryManager.library.Mix_PlayMusic__deps,
  $vekEmulationPlayMusic: LibraryManager.library.Mix_PlayMusic,
  Mix_PlayMusic__deps: ['$SDL', '$vekEmulationPlayMusic'],
  Mix_PlayMusic: function(id, loops) {
    if (SDL.music.audio && !SDL.music.audio.paused) {
      SDL.music.audio.pause();
    }
    return vekEmulationPlayMusic(id, loops);
  },

  // The emulation writes a line to standard output here (into vek-replay's
  // result, in node); SDL 1.2 prints nothing.
  SDL_Quit__deps: ['SDL_AudioQuit'],
  SDL_Quit: function() {
    _SDL_AudioQuit();
  },

  // The emulation counts the browser's empty gamepad slots as joysticks.
  SDL_NumJoysticks__deps: ['$SDL'],
  SDL_NumJoysticks: function() {
    var pads = SDL.getGamepads();
    var count = 0;
    for (var i = 0; i < pads.length; i++) {
      if (pads[i]) {
        count++;
      }
    }
    return count;
  },

  // The emulation hands out 0, which C takes for no handle, as the first
  // handle, and a handle for a file that is not there. Like SDL 1.2: no
  // handle for a missing file, and never 0 for a real one.
  SDL_RWFromFile__deps: ['$SDL', '$FS', '$Browser'],
  SDL_RWFromFile: function(_name, mode) {
    var name = UTF8ToString(_name);
    try {
      if (FS.isDir(FS.stat(name).mode)) {
        return 0;
      }
    } catch (e) {
      return 0;
    }
    if (SDL.rwops.length === 0) {
      SDL.rwops.push({});
    }
    var id = SDL.rwops.length;
    SDL.rwops.push({ filename: name, mimetype: Browser.getMimetype(name) });
    return id;
  },
});
