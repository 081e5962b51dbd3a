// Under node the game is a process like the desktop one: it sees the host's environment.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
