// The page around the program: the canvas, the 80 x 25 text console, the keys, the buttons, the
// settings from the address and the messages for a page that cannot run. This runs before the
// WebAssembly module loads; page_library.js calls into Module.vgafxPage. (Debian 12's emscripten
// minifies this file with a parser that mangles destructuring, so none is used.)
(function () {
  'use strict';
  const element = (id) => document.getElementById(id);
  const stage = element('stage');
  const canvas = element('screen');
  const textConsole = element('console');
  const notice = element('notice');
  const messages = element('messages');
  const context = canvas.getContext('2d', { alpha: false });
  const frame = context.createImageData(320, 200);
  const frameWords = new Uint32Array(frame.data.buffer);
  const colours = new Uint32Array(256);  // RGBA as one little-endian word per palette index

  function tell(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // The 80 x 25 text console: each line of output wraps at 80 columns; the last 25 rows show.
  const kColumns = 80;
  const kRows = 25;
  const rows = [];

  function print(line) {
    for (let start = 0; ; start += kColumns) {
      rows.push(line.slice(start, start + kColumns));
      if (start + kColumns >= line.length) break;
    }
    rows.splice(0, Math.max(0, rows.length - kRows));
    textConsole.textContent = rows.map((row) => row + '\n').join('');
  }

  // Lines the PC writes to standard error: one line each below the picture and in the browser's
  // console, whether the picture or the text console is showing.
  function printErr(line) {
    const shown = document.createElement('div');
    shown.textContent = line;
    messages.appendChild(shown);
    messages.hidden = false;
    console.warn(line);
    layout();
  }

  // Picture geometry in device pixels: 4:3 (or square pixels), every row equally thick when
  // there is room for at least one device pixel a row, centred on black.
  let squarePixels = false;
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const width = Math.floor(box.width * ratio);
    const height = Math.floor(box.height * ratio);
    let w;
    let h;
    if (squarePixels) {
      const k = Math.min(Math.floor(width / 320), Math.floor(height / 200));
      const scale = k >= 1 ? k : Math.min(width / 320, height / 200);
      w = Math.floor(320 * scale);
      h = Math.floor(200 * scale);
    } else {
      const tallest = Math.min(height, Math.floor((width * 3) / 4));
      h = tallest >= 200 ? 200 * Math.floor(tallest / 200) : tallest;
      w = Math.round((h * 4) / 3);
    }
    // Whole CSS pixels where the ratio is whole: the browser snaps a fractional CSS position to
    // a device pixel of its own choosing, which would shift the picture by one.
    const unit = Number.isInteger(ratio) ? ratio : 1;
    w = unit * Math.round(w / unit);
    const style = canvas.style;
    style.width = w / ratio + 'px';
    style.height = h / ratio + 'px';
    style.left = unit * Math.floor((width - w) / 2 / unit) / ratio + 'px';
    style.top = unit * Math.floor((height - h) / 2 / unit) / ratio + 'px';
    // The console's 80 columns and 25 rows as large as the stage allows.
    const size = Math.max(4, Math.min(box.width / (kColumns * 0.6), box.height / (kRows * 1.25)));
    textConsole.style.fontSize = Math.floor(size) + 'px';
  }
  window.addEventListener('resize', layout);
  // A change of the device pixel ratio (zoom, another monitor) may not resize the window.
  (function watchRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => {
      layout();
      watchRatio();
    }, { once: true });
  })();

  // Keys as a PC's keyboard buffer: any key except a modifier or lock key alone is a key, and
  // it stays waiting. A click or tap on the picture is one too, for machines without a keyboard.
  const notKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper',
    'Fn', 'FnLock', 'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock']);
  window.addEventListener('keydown', (event) => {
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullscreen();
    } else if (event.key === 'F12') {
      event.preventDefault();
      saveScreen();
    } else if (!notKeys.has(event.key)) {
      page.keyWaiting = true;
    }
  });
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    page.keyWaiting = true;
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    } else if (stage.webkitRequestFullscreen) {
      stage.webkitRequestFullscreen();
    }
  }

  // The program's name, as the PC's settings give it: VGAFX_NAME from the address, else the name
  // of this script without .js, which the program sees as the name it was started by.
  const script = document.currentScript ? document.currentScript.src : '';
  Module.thisProgram = script.replace(/[?#].*$/, '').replace(/^.*\//, '').replace(/\.js$/, '') ||
                       'vgafx';
  let programName = Module.thisProgram;

  // The screen as it shows, as pixshow_0001.png, pixshow_0002.png, ... from each opening.
  let screenshots = 0;
  function saveScreen() {
    const name = programName + '_' + String(++screenshots).padStart(4, '0') + '.png';
    canvas.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  }
  // A button gives the focus back at once, so that the next Enter or Space is a key for the
  // program rather than another press of the button.
  function button(id, action) {
    element(id).addEventListener('click', (event) => {
      event.currentTarget.blur();
      action();
    });
  }
  button('fullscreen', toggleFullscreen);
  button('save', saveScreen);

  // Yielding to the browser: a message to ourselves runs after the events already waiting
  // (input, script calls, painting) without the 4 ms that a nested setTimeout(0) is held back.
  // A hidden page shows nothing, so there the program waits for a timer instead, which the
  // browser runs about once a second in a background tab: the demo then costs next to nothing.
  const channel = new MessageChannel();
  let wakeUp = null;
  function resumeProgram() {
    const resume = wakeUp;
    wakeUp = null;
    resume();
  }
  channel.port1.onmessage = resumeProgram;

  const page = {
    keyWaiting: false,
    frames: 0,  // pictures drawn on the canvas
    enterGraphics(rgb888, square, name) {
      programName = name;
      document.title = name.toUpperCase();
      for (let i = 0; i < 256; ++i) {
        colours[i] = (0xff000000 | (rgb888[i * 3 + 2] << 16) | (rgb888[i * 3 + 1] << 8) |
                      rgb888[i * 3]) >>> 0;
      }
      squarePixels = square;
      notice.hidden = true;
      textConsole.hidden = true;
      canvas.hidden = false;
      layout();
    },
    show(pixels) {
      for (let i = 0; i < 64000; ++i) frameWords[i] = colours[pixels[i]];
      context.putImageData(frame, 0, 0);
      ++page.frames;
    },
    leaveGraphics() {
      canvas.hidden = true;
      textConsole.hidden = false;
    },
    yieldThen(resume) {
      wakeUp = resume;
      if (document.hidden) {
        setTimeout(resumeProgram, 0);
      } else {
        channel.port2.postMessage(0);
      }
    },
  };

  Module.vgafxPage = page;
  Module.print = print;
  Module.printErr = printErr;
  // Settings come from the address (?VGAFX_KEY_AFTER=100&VGAFX_ASPECT=square) into the program's
  // environment, where the PC reads them as it reads them from a shell's.
  Module.preRun = [function () {
    new URLSearchParams(window.location.search).forEach((value, name) => {
      if (name.startsWith('VGAFX_')) ENV[name] = value;
    });
  }];
  Module.onRuntimeInitialized = () => {
    notice.hidden = true;
    page.startedAt = performance.now();
  };
  // main returns from a stack that ASYNCIFY restored, where nothing calls exit for it: end the
  // runtime here, which writes out the last line of output even without its newline.
  Module.postRun = [function () {
    if (!Asyncify.currData) return;  // main returned without ever handing control back
    Asyncify.whenDone().then((status) => {
      try {
        exit(status);
      } catch (ending) {
        if (!(ending instanceof ExitStatus)) throw ending;
      }
    });
  }];
  Module.onExit = () => {
    page.endedAt = performance.now();
    page.ended = true;
  };
  function cannotRun(what) {
    const name = Module.thisProgram;
    if (typeof WebAssembly !== 'object') {
      tell('This browser does not run WebAssembly, which ' + name.toUpperCase() + ' needs. ' +
           'A current Chromium, Firefox or Safari does.');
    } else if (window.location.protocol === 'file:') {
      tell('This browser does not load ' + name + '.wasm from a file:// address. Serve the ' +
           'folder instead, for example with "python3 -m http.server -d FOLDER", and open ' +
           'http://localhost:8000/' + name + '.html.');
    } else {
      tell(name.toUpperCase() + ' could not run: ' + what);
    }
    page.failed = true;
  }
  Module.onAbort = cannotRun;
  // The WebAssembly is fetched whole and then compiled, so that any static server works
  // whatever type it gives .wasm files; a failure says so on the page.
  Module.instantiateWasm = (imports, receiveInstance) => {
    fetch(wasmBinaryFile, { credentials: 'same-origin' })
      .then((response) => {
        if (!response.ok) throw new Error(wasmBinaryFile + ': HTTP status ' + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receiveInstance(result.instance), (reason) => cannotRun(String(reason)));
    return {};
  };
  tell('Loading ' + Module.thisProgram.toUpperCase() + '...');
  layout();
})();
