// Runs inside each instance of the program's module, before it starts: what the player cannot
// reach from outside. The player passes Module.vgafxPage (the page interface of this run) and
// the settings to put in the environment.
(function () {
  'use strict';
  // Settings from the address go into the program's environment, where the PC reads them as it
  // reads them from a shell's. The environment is bytes: each value goes in as UTF-8, one
  // character per byte, which is how the runtime copies the strings into memory.
  Module.preRun = [function () {
    Module.vgafxPage.settings.forEach((setting) => {
      ENV[setting[0]] = Array.from(new TextEncoder().encode(setting[1]),
                                   (byte) => String.fromCharCode(byte)).join('');
    });
  }];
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
})();
