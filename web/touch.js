// The touch controls around the picture: a direction area, the two
// buttons, and pause, menu and help. Each control presses and lets go of
// the key it stands for, through the same key-down and key-up path the
// keyboard takes, so a touch game is the keyboard's game: a press shorter
// than a frame counts, and recordings hold the same keys. The keys are
// those the player's settings bind, which the game tells once it has
// read them (the default ones until then).
//
// Shown on a touch screen (or with ?touch=1); hidden once a key or a pad
// is used, and shown again by a touch.
(function () {
  'use strict';
  // The key each control stands for, by the physical key's code.
  var KEYS = {
    left: ['ArrowLeft', 'ArrowLeft'], right: ['ArrowRight', 'ArrowRight'],
    up: ['ArrowUp', 'ArrowUp'], down: ['ArrowDown', 'ArrowDown'],
    bunt: ['KeyZ', 'z'], swing: ['KeyX', 'x'],
    pause: ['KeyP', 'p'], menu: ['Escape', 'Escape'], help: ['F1', 'F1']
  };
  // The game's bindings: each control's code, "" for a game key bound to
  // no key the browser has (the control then presses nothing).
  window.pomuteTouchKeys = function (codes) {
    Object.keys(KEYS).forEach(function (name) {
      if (typeof codes[name] !== 'string') return;
      var code = codes[name];
      var key = /^Key[A-Z]$/.test(code) ? code.charAt(3).toLowerCase() :
          /^Digit[0-9]$/.test(code) ? code.charAt(5) : code;
      KEYS[name] = [code, key];
    });
  };
  var controls = document.getElementById('touch');
  if (!controls) return;
  var asked = new URLSearchParams(location.search).get('touch');
  var touchScreen = 'ontouchstart' in window || (navigator.maxTouchPoints || 0) > 0;
  if (asked === '0' || (!touchScreen && asked !== '1')) return;

  function show(on) {
    if (document.body.classList.contains('touch') === on) return;
    if (!on) letGoOfAll();
    document.body.classList.toggle('touch', on);
    controls.hidden = !on;
    if (window.pomuteFit) window.pomuteFit();
  }

  var held = {};  // how many touches hold each control's key
  var pressedAs = {};  // the key each held control pressed
  function key(name, down) {
    var count = held[name] || 0;
    if (!down && count === 0) return;
    held[name] = count + (down ? 1 : -1);
    if (held[name] > 1 || (down && count > 0)) return;  // another touch holds it too
    // The key goes up as it went down, whatever was bound meanwhile.
    var sent = down ? KEYS[name] : (pressedAs[name] || KEYS[name]);
    pressedAs[name] = sent;
    if (sent[0]) {
      window.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup',
          {code: sent[0], key: sent[1], bubbles: true, cancelable: true}));
    }
    var element = controls.querySelector('[data-key="' + name + '"]');
    if (element) element.classList.toggle('held', down);
  }

  // The touches on the controls: by identifier, the keys each one holds.
  var touches = {};
  function press(id, names) {
    var before = touches[id] || [];
    names.forEach(function (name) { if (before.indexOf(name) < 0) key(name, true); });
    before.forEach(function (name) { if (names.indexOf(name) < 0) key(name, false); });
    if (names.length) touches[id] = names; else delete touches[id];
  }
  function letGoOfAll() {
    Object.keys(touches).forEach(function (id) { press(id, []); });
  }

  // The direction area: the finger's bearing from its centre, in eight
  // sectors; a small middle holds nothing.
  var pad = document.getElementById('touch-pad');
  function directions(touch) {
    var box = pad.getBoundingClientRect();
    var dx = touch.clientX - (box.left + box.width / 2);
    var dy = touch.clientY - (box.top + box.height / 2);
    if (Math.hypot(dx, dy) < Math.min(box.width, box.height) * 0.12) return [];
    var sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));  // -4 .. 4, 0 is right
    return [['left'], ['left', 'up'], ['up'], ['right', 'up'], ['right'],
            ['right', 'down'], ['down'], ['left', 'down'], ['left']][sector + 4];
  }
  function onPad(event) {
    event.preventDefault();
    var ending = event.type === 'touchend' || event.type === 'touchcancel';
    Array.prototype.forEach.call(event.changedTouches, function (touch) {
      press('pad' + touch.identifier, ending ? [] : directions(touch));
    });
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    pad.addEventListener(type, onPad, {passive: false});
  });

  // The buttons: held while a finger is on them.
  Array.prototype.forEach.call(controls.querySelectorAll('button[data-key]'), function (button) {
    var name = button.getAttribute('data-key');
    function on(event) {
      event.preventDefault();
      var ending = event.type === 'touchend' || event.type === 'touchcancel';
      Array.prototype.forEach.call(event.changedTouches, function (touch) {
        press('button' + touch.identifier, ending ? [] : [name]);
      });
    }
    ['touchstart', 'touchend', 'touchcancel'].forEach(function (type) {
      button.addEventListener(type, on, {passive: false});
    });
    // A mouse (?touch=1 on a desktop) clicks them too.
    button.addEventListener('mousedown', function (event) { event.preventDefault(); press('mouse', [name]); });
    button.addEventListener('mouseup', function () { press('mouse', []); });
    button.addEventListener('mouseleave', function () { if (touches.mouse) press('mouse', []); });
  });

  // No scrolling, zooming or text selection while playing: a touch
  // anywhere else on the page does nothing but show the controls.
  document.addEventListener('touchstart', function (event) {
    show(true);
    if (event.target.closest && !event.target.closest('#bar, #problem')) event.preventDefault();
  }, {passive: false});
  document.addEventListener('touchmove', function (event) { event.preventDefault(); }, {passive: false});
  document.addEventListener('gesturestart', function (event) { event.preventDefault(); });

  // A real key or a pad hides them (the controls' own keys are not real).
  window.addEventListener('keydown', function (event) { if (event.isTrusted) show(false); }, true);
  window.addEventListener('gamepadconnected', function () { show(false); });
  // Leaving the page lets go, as the keys do.
  window.addEventListener('blur', letGoOfAll);
  document.addEventListener('visibilitychange', function () { if (document.hidden) letGoOfAll(); });

  show(true);
})();
