// The player around a vgafx program's page: loads PROGRAM.js and PROGRAM.wasm (named by this
// script's data-program), runs the program (again on Restart, from the same bytes), and around
// it the 80 x 25 text console, the messages, the keys and taps, the buttons and the settings in
// the address. player_keys.js, player_screen.js and screen_png.js run before it. (Everything is
// kept to what Chromium, Firefox and Safari of recent years run without a build step.)
(function () {
  'use strict';
  document.documentElement.classList.add('scripted');
  const element = (id) => document.getElementById(id);
  const program = document.currentScript.dataset.program;
  const title = program.toUpperCase();
  const player = element('player');
  const stage = element('stage');
  const canvas = element('screen');
  const poster = element('poster');
  const textConsole = element('console');
  const notice = element('notice');
  const messages = element('messages');
  const hint = element('hint');
  const buttons = {};
  ['pause', 'restart', 'record', 'fullscreen', 'save', 'share', 'pass-keys', 'drop-keys',
    'leave-fill']
    .forEach((id) => { buttons[id] = element(id); });
  const screen = new window.vgafxScreen.Screen(stage, canvas);
  const keys = new window.vgafxKeys.KeyBuffer();
  const address = new URL(window.location.href);
  const touch = window.matchMedia('(pointer: coarse)').matches ||
                (navigator.maxTouchPoints > 0 && !window.matchMedia('(pointer: fine)').matches);

  // What tests and tools read: window.vgafxPlayer.
  const state = {
    phase: 'loading',  // then 'running', 'ended' or 'failed'
    paused: false,
    held: false,       // keys pressed while loading wait until passed on
    runs: 0,
    module: null,      // the running (or last) instance of the program's module
    startedAt: 0,
    endedAt: 0,
    get frames() { return screen.frames; },
    get shown() { return screen.shown; },
    get ended() { return state.phase === 'ended'; },
    get failed() { return state.phase === 'failed'; },
    get keysWaiting() { return keys.count; },
    get keyWords() { return keys.words.slice(); },
    keys: keys,
  };
  window.vgafxPlayer = state;

  function tell(text) {
    element('loading').textContent = text;
    element('progress').hidden = true;
    notice.hidden = false;
  }

  // --- the text console and the messages ------------------------------------------------------

  // Each line of output wraps at 80 columns; the last 25 rows show.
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
  }

  // --- layout ---------------------------------------------------------------------------------

  function layout() {
    screen.layout(poster.hidden ? null : poster);
    // The console's 80 columns and 25 rows as large as the stage allows, and never smaller than
    // text is read at on a phone: there it scrolls instead.
    const box = stage.getBoundingClientRect();
    const size = Math.min(box.width / (kColumns * 0.6), box.height / (kRows * 1.25));
    textConsole.style.fontSize = Math.max(12, Math.floor(size)) + 'px';
  }
  new ResizeObserver(layout).observe(stage);
  // A change of the device pixel ratio (zoom, another monitor) may not resize the stage.
  (function watchRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => {
      layout();
      watchRatio();
    }, { once: true });
  })();

  // Display options, kept in the address so that a copied link keeps them: scale=auto, whole or
  // fill (the page's own), VGAFX_ASPECT=square (the PC's own setting, which the program reads).
  const fitChoice = element('fit');
  const aspectChoice = element('aspect');
  screen.fit = ['whole', 'fill'].includes(address.searchParams.get('scale')) ?
    address.searchParams.get('scale') : 'auto';
  fitChoice.value = screen.fit;
  function keepInAddress(name, value) {
    if (value === null) address.searchParams.delete(name);
    else address.searchParams.set(name, value);
    window.history.replaceState(null, '', address.href);
  }
  fitChoice.addEventListener('change', () => {
    screen.fit = fitChoice.value;
    keepInAddress('scale', screen.fit === 'auto' ? null : screen.fit);
    layout();
  });
  aspectChoice.addEventListener('change', () => {
    screen.square = aspectChoice.value === 'square';
    keepInAddress('VGAFX_ASPECT', screen.square ? 'square' : null);
    layout();
  });

  // --- keys, clicks and taps ------------------------------------------------------------------

  // The player has the focus when the stage (or nothing in particular) has it; keys then go to
  // the program. With the focus on a button or a list, keys work that control instead.
  function playerHasFocus() {
    const focused = document.activeElement;
    return !focused || focused === document.body || focused === document.documentElement ||
           focused === stage;
  }

  function keyPressed(word) {
    if (state.phase === 'ended' || state.phase === 'failed' || state.paused) return;
    keys.push(word);
    // Keys pressed before the program runs wait for it, as in the keyboard buffer, and the page
    // says so instead of letting them end the program the moment it starts. A key pressed once
    // it runs passes them on, in their order.
    state.held = state.phase === 'loading';
    showWaiting();
  }

  function showWaiting() {
    const held = state.held && keys.count > 0;
    element('waiting').hidden = !held;
    if (held) {
      element('waiting-text').textContent = (keys.count === 1 ? 'A key' : keys.count + ' keys') +
        ' pressed while ' + title + ' loaded ' + (keys.count === 1 ? 'is' : 'are') +
        ' waiting for it, as in the keyboard buffer.';
    }
  }
  buttons['pass-keys'].addEventListener('click', () => {
    state.held = false;
    showWaiting();
    stage.focus();
  });
  buttons['drop-keys'].addEventListener('click', () => {
    keys.clear();
    state.held = false;
    showWaiting();
    stage.focus();
  });

  document.addEventListener('keydown', (event) => {
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullscreen();
    } else if (event.key === 'F12') {
      event.preventDefault();
      saveScreen();
    } else if (event.key === 'Escape' &&
               (fullscreen() || performance.now() - leftFullscreenAt < 500)) {
      // A browser that leaves full screen on Escape itself may still pass the key on.
      event.preventDefault();
      leaveFullscreen();
    } else if (playerHasFocus() && window.vgafxKeys.isProgramKey(event) &&
               (state.phase === 'loading' || state.phase === 'running') && !state.paused) {
      event.preventDefault();  // no scrolling by Space or the arrows, no Back by Backspace
      keyPressed(window.vgafxKeys.biosWord(event.key, event.code));
    }
  });

  // A click or a tap anywhere on the stage is a key (Enter), for machines without a keyboard,
  // and gives the stage the focus.
  stage.addEventListener('pointerdown', (event) => {
    if (event.target.closest('button') || event.button !== 0) return;
    stage.focus({ preventScroll: true });
    if (state.phase !== 'loading' && state.phase !== 'running') return;
    event.preventDefault();
    keyPressed(window.vgafxKeys.biosWord('Enter', 'Enter'));
  });
  element('keypad').querySelectorAll('button').forEach((key) => {
    key.addEventListener('click', () => {
      keyPressed(window.vgafxKeys.padWord(key.dataset.key));
      stage.focus({ preventScroll: true });
    });
  });
  element('keypad').hidden = !touch;

  // --- buttons --------------------------------------------------------------------------------

  function fullscreen() {
    return Boolean(document.fullscreenElement || document.webkitFullscreenElement) ||
           document.body.classList.contains('filled');
  }
  // Where the browser has no Fullscreen API (or refuses it), the player covers the window.
  function fillWindow(on) {
    document.body.classList.toggle('filled', on);
    buttons['leave-fill'].hidden = !on;
  }
  function toggleFullscreen() {
    if (fullscreen()) {
      leaveFullscreen();
    } else if (player.requestFullscreen) {
      player.requestFullscreen().catch(() => fillWindow(true));
    } else if (player.webkitRequestFullscreen) {
      player.webkitRequestFullscreen();
    } else {
      fillWindow(true);
    }
  }
  function leaveFullscreen() {
    if (document.body.classList.contains('filled')) fillWindow(false);
    else if (document.exitFullscreen) document.exitFullscreen().catch(() => {});
    else if (document.webkitExitFullscreen) document.webkitExitFullscreen();
  }
  let leftFullscreenAt = -Infinity;
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) leftFullscreenAt = performance.now();
  });
  buttons.fullscreen.addEventListener('click', toggleFullscreen);
  buttons['leave-fill'].addEventListener('click', leaveFullscreen);

  // The screen as the PC saves it (screen_png.js), as pixshow_0001.png, pixshow_0002.png, ...
  // counted from the opening of the page. After the program has left mode 13h it is the last
  // screen it showed, and the button says so.
  let programName = program;
  let screenshots = 0;
  let hadGraphics = false;
  function saveScreen() {
    if (!hadGraphics) return;
    const name = programName + '_' + String(++screenshots).padStart(4, '0') + '.png';
    window.vgafxPng.save(screen.pixels, screen.rgb888).then((bytes) => {
      download(new Blob([bytes], { type: 'image/png' }), name);
    }, (reason) => printErr('The screen is not saved: ' + reason.message));
  }
  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  buttons.save.addEventListener('click', saveScreen);

  buttons.pause.addEventListener('click', () => {
    state.paused = !state.paused;
    buttons.pause.textContent = state.paused ? 'Resume' : 'Pause';
    if (!state.paused && current) schedule(current);
    showHint();
  });
  buttons.restart.addEventListener('click', () => start());  // without a recording

  // The address as it stands carries every setting and display option.
  buttons.share.addEventListener('click', () => {
    const copied = () => { hint.textContent = 'Link copied: ' + address.href; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(address.href).then(copied,
        () => { hint.textContent = 'The link to share: ' + address.href; });
    } else {
      hint.textContent = 'The link to share: ' + address.href;
    }
  });

  function showHint() {
    if (state.phase === 'running') {
      hint.textContent = state.paused ? title + ' is paused.' : touch ?
        'A tap on the picture or the key pad is a key for ' + title + '.' :
        title + ' gets the keys while the picture has the focus; a click is a key too.';
    } else {
      hint.textContent = '';
    }
  }

  if (address.searchParams.has('embed')) document.documentElement.classList.add('embedded');

  // --- running the program --------------------------------------------------------------------

  // Yielding to the browser: a message to ourselves runs after the events already waiting
  // (input, script calls, painting) without the 4 ms that a nested setTimeout(0) is held back.
  // A hidden page shows nothing, so there the program waits for a timer instead, which the
  // browser runs about once a second in a background tab: the program then costs next to
  // nothing. A paused run is resumed by the Resume button, an abandoned one never.
  let current = null;
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resume(current);
  function schedule(run) {
    if (!run.wakeUp || run.abandoned) return;
    if (document.hidden) setTimeout(() => resume(run), 0);
    else channel.port2.postMessage(0);
  }
  function resume(run) {
    if (!run || run.abandoned || state.paused || !run.wakeUp) return;
    const wakeUp = run.wakeUp;
    run.wakeUp = null;
    wakeUp();
  }

  // The program's page interface for one run (page_library.js calls it).
  function pageInterface(run) {
    const settings = [];
    address.searchParams.forEach((value, name) => {
      if (name.startsWith('VGAFX_') && !(name in run.extra)) settings.push([name, value]);
    });
    Object.keys(run.extra).forEach((name) => settings.push([name, run.extra[name]]));
    run.settings = settings;
    return {
      settings: settings,
      enterGraphics(rgb888, square, name) {
        if (run.abandoned) return;
        programName = name;
        document.title = name.toUpperCase();
        screen.setPalette(rgb888);
        screen.square = square;
        aspectChoice.value = square ? 'square' : '4:3';
        hadGraphics = true;
        buttons.save.disabled = false;
        buttons.save.textContent = 'Save screen';
        notice.hidden = true;
        poster.hidden = true;
        textConsole.hidden = true;
        canvas.hidden = false;
        layout();
      },
      show(pixels) {
        if (!run.abandoned) screen.show(pixels);
      },
      leaveGraphics() {
        if (run.abandoned) return;
        screen.flush();
        canvas.hidden = true;
        textConsole.hidden = false;
        buttons.save.textContent = 'Save last screen';
      },
      setPalette(rgb888) {
        if (run.abandoned) return;
        screen.setPalette(rgb888);
        screen.pending = true;
      },
      keyWaiting() {
        return !state.held && keys.count > 0;
      },
      takeKey() {
        return state.held || keys.count === 0 ? -1 : keys.words.shift();
      },
      encodePng(width, height, pixels, colors, across, down) {
        return window.vgafxPng.encodeNow(width, height, pixels, colors, across, down);
      },
      yieldThen(wakeUp) {
        run.wakeUp = wakeUp;
        schedule(run);
      },
      sleepThen(ms, wakeUp) {
        setTimeout(() => {
          run.wakeUp = wakeUp;
          resume(run);
        }, ms);
      },
    };
  }

  function started(run) {
    if (run.abandoned) return;
    state.phase = 'running';
    state.startedAt = performance.now();
    notice.hidden = true;
    buttons.pause.disabled = false;
    buttons.restart.disabled = false;
    buttons.restart.textContent = 'Restart';
    showWaiting();
    showHint();
  }

  // The files the settings asked for, written to the run's memory files: a download each.
  const fileSettings = ['VGAFX_SCREENSHOT', 'VGAFX_DUMP', 'VGAFX_PALETTE_DUMP', 'VGAFX_RECORD'];
  function offerFiles(run) {
    const files = element('files');
    files.textContent = '';
    run.settings.forEach((entry) => {
      const setting = entry[0];
      const path = entry[1];
      if (!fileSettings.includes(setting) || !path) return;
      let bytes = null;
      try {
        bytes = run.module.FS.readFile(path);
      } catch (missing) {
        return;  // not written: the program said why, under the picture
      }
      const name = path.replace(/^.*\//, '');
      const offer = document.createElement('button');
      offer.type = 'button';
      offer.dataset.file = name;
      offer.textContent = 'Download ' + name + ' (' + bytes.length.toLocaleString('en') +
                          ' bytes, ' + setting + ')';
      offer.addEventListener('click', () => download(new Blob([bytes]), name));
      files.appendChild(offer);
    });
    files.hidden = files.childElementCount === 0;
  }

  function ended(run) {
    if (run.abandoned) return;
    offerFiles(run);
    state.endedAt = performance.now();
    state.phase = 'ended';
    state.paused = false;
    state.held = false;
    keys.clear();
    showWaiting();
    buttons.pause.disabled = true;
    buttons.pause.textContent = 'Pause';
    buttons.restart.textContent = 'Run again';
    buttons.record.disabled = false;
    buttons.record.textContent = 'Record';
    element('keypad').hidden = true;
    showHint();
  }

  function cannotRun(what) {
    if (state.phase === 'failed') return;
    state.phase = 'failed';
    if (typeof WebAssembly !== 'object') {
      tell('This browser does not run WebAssembly, which ' + title + ' needs. ' +
           'A current Chromium, Firefox or Safari does.');
    } else if (window.location.protocol === 'file:') {
      tell('This browser does not load ' + program + '.wasm from a file:// address. Serve the ' +
           'folder instead, for example with "python3 -m http.server -d FOLDER", and open ' +
           'http://localhost:8000/' + program + '.html.');
    } else if (/Content.Security.Policy|unsafe-eval/i.test(what)) {
      tell('The server of this page does not allow WebAssembly, which ' + title + ' needs: ' +
           "its Content-Security-Policy would have to allow 'wasm-unsafe-eval' in script-src.");
    } else {
      tell(title + ' could not run: ' + what);
    }
    canvas.hidden = true;
    textConsole.hidden = true;
    buttons.pause.disabled = true;
    buttons.restart.disabled = true;
  }

  // The WebAssembly is fetched whole (with a progress line) and compiled once, for every run,
  // so that any static server works whatever type it gives .wasm files.
  function fetchWasm() {
    const file = program + '.wasm';
    return fetch(file, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(file + ': HTTP status ' + response.status);
      const total = Number(response.headers.get('Content-Length')) || 0;
      if (!total || !response.body) return response.arrayBuffer();
      const progress = element('progress');
      progress.max = total;
      progress.value = 0;
      progress.hidden = false;
      const reader = response.body.getReader();
      const parts = [];
      let received = 0;
      const next = () => reader.read().then((part) => {
        if (part.done) return new Blob(parts).arrayBuffer();
        parts.push(part.value);
        received += part.value.length;
        progress.value = Math.min(received, total);
        return next();
      });
      return next();
    }).then((bytes) => WebAssembly.compile(bytes));
  }

  function loadScript(file) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = file;
      script.onload = resolve;
      script.onerror = () => reject(new Error('The page could not load its script, ' + file +
        ': it is missing beside ' + program + '.html or was blocked.'));
      document.head.appendChild(script);
    });
  }

  // Record: the program again from the start, with the host's GIF recorder on (VGAFX_RECORD,
  // frames as the address's VGAFX_RECORD_POLLS says, else every second refresh as a visitor saw
  // them); the GIF is offered when the program ends.
  buttons.record.addEventListener('click', () => start({ VGAFX_RECORD: program + '.gif' }));

  let loaded = null;
  function start(extra) {
    if (current) {
      current.abandoned = true;
      current.wakeUp = null;
    }
    const run = { abandoned: false, wakeUp: null, extra: extra || {} };
    buttons.record.disabled = Boolean(extra);
    buttons.record.textContent = extra ? 'Recording...' : 'Record';
    current = run;
    ++state.runs;
    state.phase = 'loading';
    state.paused = false;
    buttons.pause.textContent = 'Pause';
    rows.length = 0;
    textConsole.textContent = '';
    messages.textContent = '';
    messages.hidden = true;
    element('files').hidden = true;
    if (!state.held) keys.clear();
    hadGraphics = false;
    buttons.save.disabled = true;
    element('keypad').hidden = !touch;
    const args = {
      vgafxPage: pageInterface(run),
      thisProgram: program,
      print: print,
      printErr: printErr,
      onRuntimeInitialized: () => started(run),
      onExit: () => ended(run),
      onAbort: (what) => { if (!run.abandoned) cannotRun(String(what)); },
      instantiateWasm: (imports, receiveInstance) => {
        loaded.then((parts) => WebAssembly.instantiate(parts[0], imports))
          .then((instance) => receiveInstance(instance), (reason) => cannotRun(String(reason)));
        return {};
      },
    };
    state.module = args;
    run.module = args;
    loaded.then((parts) => parts[1](args)).catch((reason) => {
      if (!run.abandoned) cannotRun(String(reason && reason.message ? reason.message : reason));
    });
  }

  // A poster of the program, where the folder has one, stands in for it while it loads.
  poster.addEventListener('load', () => {
    if (state.phase !== 'loading' || hadGraphics) return;
    poster.hidden = false;
    layout();
  });
  if (poster.complete && poster.naturalWidth) poster.dispatchEvent(new Event('load'));

  if (typeof WebAssembly !== 'object') {
    cannotRun('no WebAssembly');
  } else {
    tell('Loading ' + title + '...');
    // A screenshot the settings ask for is encoded at once when the program leaves the mode.
    const deflate = address.searchParams.has('VGAFX_SCREENSHOT') ? window.vgafxPng.ready() : null;
    loaded = Promise.all([fetchWasm(),
      loadScript(program + '.js').then(() => window.createVgafxProgram), deflate]);
    loaded.catch((reason) => cannotRun(String(reason && reason.message ? reason.message : reason)));
    start();
  }
  layout();
})();
