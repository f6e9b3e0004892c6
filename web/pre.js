// Runs inside the game's module before it starts: keeps the best scores
// (the data folder's user_data) in the browser's storage, and passes the
// page's query on as the game's arguments (?seed=12 gives --seed 12,
// ?data=DIR --data DIR, a folder of the page's own file system, ?mute=1
// --mute, ?volume=N and ?music-volume=N the same options, ?demo-idle=S
// --demo-idle S, ?speed=70 --speed 70, ?set=NAME --set NAME, one of the board sets the
// browser keeps, and ?lang=en --lang en). Without ?lang the settings kept
// in the browser choose, or else the browser's language (the module's
// LANG): English for an English one, Japanese for any other.
Module['arguments'] = Module['arguments'] || (function () {
  var args = [];
  if (typeof location === 'undefined') return args;
  var query = new URLSearchParams(location.search);
  query.forEach(function (value, name) {
    if (name === 'seed' || name === 'data' || name === 'volume' || name === 'music-volume' ||
        name === 'demo-idle' || name === 'lang' || name === 'speed' || name === 'set') {
      args.push('--' + name, value);
    }
    if (name === 'mute' && value !== '0') args.push('--mute');
  });
  return args;
})();

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var saves = '/data/user_data';
  FS.mkdirTree(saves);
  FS.mount(IDBFS, {}, saves);
  // The player's settings, kept the same way.
  var config = '/config';
  FS.mkdirTree(config);
  FS.mount(IDBFS, {}, config);

  // The page's counters of saves: written to the browser's storage, and
  // failed (the storage then keeps the old scores).
  Module['savesPersisted'] = 0;
  Module['savesFailed'] = 0;
  var syncing = false;
  var again = false;
  var due = false;
  // Stored once the game's call that wrote is over: a file written under a
  // temporary name and renamed into place, or a whole folder made so (a
  // board set), is then seen as it ends, not halfway.
  function persist() {
    if (due) return;
    due = true;
    setTimeout(function () {
      due = false;
      store();
    }, 0);
  }
  function store() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      // A file that went away while the storage was being read (written
      // again meanwhile) fails this round; the next one, already asked
      // for, stores what stands now.
      if (error && !again) {
        Module['savesFailed']++;
        console.error('pomute: the best scores were not saved in the browser: ' + error);
      } else if (!error) {
        Module['savesPersisted']++;
      }
      if (again) {
        again = false;
        store();
      }
    });
  }
  // Whether every save asked for has been stored (or has failed).
  Module['savesSettled'] = function () {
    return !due && !syncing && !again;
  };
  function isSave(path) {
    return typeof path === 'string' && (path.indexOf(saves + '/') === 0 || path.indexOf(config + '/') === 0);
  }
  // The game replaces a score file by writing a temporary file beside it
  // and renaming it into place; either end of that is the moment to store.
  // Set up only once the stored scores are read in, which writes them too.
  function watchSaves() {
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (isSave(to)) persist();
      return result;
    };
    // A game sent to the online board leaves its queue by being removed.
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      if (isSave(path)) persist();
      return result;
    };
    var close = FS.close;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0 && isSave(stream.path);
      var result = close.apply(this, arguments);
      if (wrote) persist();
      return result;
    };
  }

  addRunDependency('pomute-saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('pomute: the saved best scores cannot be read: ' + error);
    watchSaves();
    removeRunDependency('pomute-saves');
  });
});
