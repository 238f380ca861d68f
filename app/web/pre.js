// The page side of the game: the command line from the URL, the loading indicator, the saved-data
// folder in the browser's persistent storage, and (with ?trace) the run trace for the page.

// Options the URL may give, as on the command line: ?seed=N, ?trace (the trace to the page),
// ?dev, ?autoplay, ?test-ads, ?test-consent. A value the command line refuses stops the game
// with the command line's own message, shown on the page.
Module.savedDataFolder = '/saved';
Module.arguments = (function () {
  var args = ['--assets', '/assets', '--data-dir', Module.savedDataFolder];
  var query = new URLSearchParams(window.location.search);
  if (query.has('seed')) args.push('--seed=' + query.get('seed'));
  if (query.has('trace')) args.push('--trace', '-');
  ['dev', 'autoplay', 'test-ads', 'test-consent'].forEach(function (flag) {
    if (query.has(flag)) args.push('--' + flag);
  });
  return args.concat(Module.extraArguments || []);
})();

// The trace's lines (JSON objects) as they are written, for the page and for tests.
Module.traceLines = [];
Module.print = function (text) {
  if (text.charAt(0) === '{') {
    try {
      Module.traceLines.push(JSON.parse(text));
      return;
    } catch (e) {}
  }
  console.log(text);
};
Module.printErr = function (text) {
  console.warn(text);
  // The program's own refusal (a bad option, a missing file) ends it before its first frame.
  if (/^balance-runner: error: /.test(text) && Module.onAbort) Module.onAbort(text.slice(16));
};

Module.setStatus = function (text) {
  var box = Module.loadingElement;
  if (!box) return;
  var progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
  if (progress) box.querySelector('.fill').style.width = (100 * progress[1] / progress[2]) + '%';
  if (!text) box.style.display = 'none';
};
Module.onAbort = function (what) {
  var box = Module.loadingElement;
  if (!box) return;
  box.style.display = '';
  box.className = 'failed';
  box.querySelector('.text').textContent = 'The game stopped: ' + what;
};
window.addEventListener('error', function (event) {
  if (Module.onAbort && !Module.calledRun) Module.onAbort(event.message);
});

// The saved-data folder lives in IndexedDB: read back before the game starts, and copied out
// after every write. A write during a copy starts one more copy when that one ends.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = Module.savedDataFolder;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('saved data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('saved data could not be read back: ' + error);
    removeRunDependency('saved data');
  });
});
(function () {
  var copying = false, again = false;
  // Whether a copy is running or waiting: once false, every write before it is stored.
  Module.savedDataBusy = function () {
    return copying || again;
  };
  Module.persistSavedData = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('saved data could not be stored: ' + error);
      if (again) {
        again = false;
        Module.persistSavedData();
      }
    });
  };
  // The last copy cannot be waited for when the page goes; starting it is all that can be done.
  window.addEventListener('pagehide', function () {
    if (Module.calledRun) Module.persistSavedData();
  });
})();

// The time each frame takes in the game's own code (not the wait for the display), for the
// page's measurements: Module.frameMilliseconds holds the last few hundred.
(function () {
  var started = 0;
  Module.frameMilliseconds = [];
  Module.preMainLoop = function () {
    started = performance.now();
  };
  Module.postMainLoop = function () {
    var times = Module.frameMilliseconds;
    times.push(performance.now() - started);
    if (times.length > 600) times.shift();
    if (Module.firstFrameAt === undefined) Module.firstFrameAt = performance.now();
  };
})();
