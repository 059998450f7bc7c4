// The JavaScript half of the web PC's page interface (page.h). The player (player/player.js)
// hands each run of the program its own Module.vgafxPage, which these call.
mergeInto(LibraryManager.library, {
  vgafx_page_enter_graphics: function (rgb888, squarePixels, programName) {
    Module.vgafxPage.enterGraphics(HEAPU8.subarray(rgb888, rgb888 + 768), squarePixels !== 0,
                                   UTF8ToString(programName));
  },
  vgafx_page_show: function (pixels) {
    Module.vgafxPage.show(HEAPU8.subarray(pixels, pixels + 64000));
  },
  vgafx_page_leave_graphics: function () {
    Module.vgafxPage.leaveGraphics();
  },
  vgafx_page_set_palette: function (rgb888) {
    Module.vgafxPage.setPalette(HEAPU8.subarray(rgb888, rgb888 + 768));
  },
  vgafx_page_key_waiting: function () {
    return Module.vgafxPage.keyWaiting() ? 1 : 0;
  },
  vgafx_page_take_key: function () {
    return Module.vgafxPage.takeKey();
  },
  vgafx_page_encode_png__deps: ['malloc'],
  vgafx_page_encode_png: function (width, height, pixels, colors, colorBytes, across, down,
                                   size) {
    const png = Module.vgafxPage.encodePng(width, height,
      HEAPU8.subarray(pixels, pixels + width * height),
      HEAPU8.subarray(colors, colors + colorBytes), across, down);
    if (!png) return 0;
    const at = _malloc(png.length);
    if (!at) return 0;
    HEAPU8.set(png, at);
    HEAPU32[size >> 2] = png.length;
    return at;
  },
  vgafx_page_yield__deps: ['$Asyncify'],
  vgafx_page_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.vgafxPage.yieldThen(wakeUp);
    });
  },
  vgafx_page_sleep__deps: ['$Asyncify'],
  vgafx_page_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.vgafxPage.sleepThen(ms, wakeUp);
    });
  },
});
