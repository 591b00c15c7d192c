// toolkit_web.js: the DOM half of the web toolkit (an Emscripten JS library): the window, its
// controls, the keys, the event queue and the modal box. Which control Tab moves the focus to,
// and which one takes it from a control disabled or hidden under it, the C++ half decides
// (toolkit_web.cpp, from the control registry); the files fetched before start-up are
// files_web.js's.
mergeInto(LibraryManager.library, {
  $GB: {
    client: null,   // the window's client area; its children are the controls
    frame: null,    // the whole window: caption bar and client area
    controls: {},   // element by control number, to reach the DOM
    queue: [],      // events not yet taken: a control number, or -1 for the close request
    waiter: null,   // resumes a TkWaitEvent that is waiting
    said: null,     // the live region through which a screen reader hears what the game says
    // The loading line goes once the window or a box shows.
    unload: function () {
      var line = document.getElementById('gb-loading');
      if (line) line.remove();
    },
    text: function (ptr, length) {
      var s = '';
      for (var i = 0; i < length; i++) s += String.fromCharCode(HEAPU16[(ptr >> 1) + i]);
      return s;
    },
    push: function (e) {
      var wake = GB.waiter;
      GB.waiter = null;
      if (wake) wake(e); else GB.queue.push(e);
    },
    element: function (tag, className, parent) {
      var el = document.createElement(tag);
      if (className) el.className = className;
      if (parent) parent.appendChild(el);
      return el;
    },
    // The number of the control that has the keyboard focus, or 0.
    focused: function () {
      var el = document.activeElement;
      return el && GB.client && GB.client.contains(el) ? +el.getAttribute('data-control') || 0 : 0;
    },
    // Tab and Shift+Tab walk the enabled, shown controls in creation order, round the window
    // (the C++ half says which one is next: GbNextFocus);
    // Space reaches only a focused button; Left, Right, Home and End (without Shift or Ctrl)
    // move through a text wider than the focused field, as in any read-only field, by a
    // character or to either end; every other key does nothing (the browser's own, with Ctrl,
    // Alt or a function key, are left to it, but for the arrows, Home and End).
    // (A table of the steps would not do: Emscripten writes a library's data out as JSON, and
    // the Closure Compiler renames its keys.)
    onKey: function (ev) {
      if (!GB.client || (ev.target.closest && ev.target.closest('dialog'))) return;
      var modified = ev.ctrlKey || ev.altKey || ev.metaKey || ev.shiftKey;
      var step = ev.key === 'ArrowLeft' ? -1 : ev.key === 'ArrowRight' ? 1 :
                 ev.key === 'Home' ? -Infinity : ev.key === 'End' ? Infinity : 0;
      if (!step && (ev.ctrlKey || ev.altKey || ev.metaKey || /^F[0-9]+$/.test(ev.key))) return;
      var el = ev.target;
      if (ev.key === 'Tab') {
        ev.preventDefault();
        var next = GB.controls[Module['_GbNextFocus'](GB.focused(), ev.shiftKey ? 0 : 1)];
        if (next) next.focus();
      } else if (ev.key === ' ' && el.tagName === 'BUTTON') {
        // the button presses itself when the key comes up
      } else {
        ev.preventDefault();
        if (step && !modified && el.classList && el.classList.contains('gb-field') && el.textContent.length) {
          var wide = el.scrollWidth - el.clientWidth;
          var by = isFinite(step) ? step * el.scrollWidth / el.textContent.length : step;
          el.scrollLeft = Math.max(0, Math.min(wide, el.scrollLeft + by));
        }
      }
    },
    // The whole window is zoomed, as the browser's own zoom would, to the largest size the
    // page holds with a margin round it: every control keeps its rectangle in the window's
    // pixels, the pictures their pixels (drawn without smoothing), and nothing moves or wraps.
    // A letter's button is kept at least 24 pixels wide (LETTER pixels of the window) where the
    // screen is that wide, the margin giving way; below the zoom of a 360-pixel-wide screen the
    // text is set larger (--gb-text) so that it reads as there.
    MARGIN: 8,
    LETTER: 30,
    fit: function () {
      var frame = GB.frame;
      if (!frame) return;
      frame.style['zoom'] = '';
      var page = document.documentElement;
      var width = frame.offsetWidth, height = frame.offsetHeight;
      // The zoom that puts the window in a width by a height: below 1 the frame's borders
      // stay a pixel wide.
      var within = function (w, h) {
        var z = Math.min(w / width, h / height);
        return z >= 1 ? z : Math.min((w - 2) / frame.clientWidth, (h - 2) / frame.clientHeight);
      };
      var scale = within(page.clientWidth - 2 * GB.MARGIN, page.clientHeight - 2 * GB.MARGIN);
      var least = Math.min(24 / GB.LETTER, within(page.clientWidth, page.clientHeight));
      scale = Math.max(scale, least, 0.1);
      var text = Math.max(1, within(360 - 2 * GB.MARGIN, Infinity) / scale);
      if (scale !== 1) frame.style['zoom'] = String(scale);
      frame.style.setProperty('--gb-text', String(text));
    },
  },

  GbOpenWindow__deps: ['$GB'],
  GbOpenWindow: function (caption, length, width, height) {
    var title = GB.text(caption, length);
    document.title = title;
    GB.unload();
    var frame = GB.frame = GB.element('div', 'gb-window', document.querySelector('main'));
    var bar = GB.element('div', 'gb-caption', frame);
    var icon = GB.element('img', '', bar);
    icon.src = 'gribanol.png';
    icon.alt = '';
    GB.element('h2', '', bar).textContent = title;  // under the page's own h1
    var close = GB.element('button', 'gb-close', bar);
    close.textContent = '\u00d7';
    close.tabIndex = -1;
    close.title = 'Fermer';
    close.setAttribute('aria-label', 'Fermer');
    close.onclick = function () { GB.push(-1); };
    var client = GB.client = GB.element('div', 'gb-client', frame);
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    client.setAttribute('role', 'group');
    client.setAttribute('aria-label', title);
    GB.said = GB.element('div', 'gb-said', frame);
    GB.said.setAttribute('aria-live', 'polite');
    document.addEventListener('keydown', GB.onKey, true);
    window.addEventListener('resize', GB.fit);
    // Measured just before the first frame, once the controls are in: measured here, the
    // half-built page was laid out once more for nothing.
    requestAnimationFrame(GB.fit);
  },

  // kind: 0 a button, 1 a field, 2 the drawing area (TkKind's order).
  GbCreate__deps: ['$GB'],
  GbCreate: function (kind, id, x, y, width, height, text, length) {
    var el;
    if (kind === 0) {
      el = GB.element('button', 'gb-button');
      el.type = 'button';
      el.textContent = GB.text(text, length);
      el.onclick = function () { GB.push(id); };
    } else if (kind === 1) {
      // A read-only text box: what a player must hear of its changes the game says (TkAnnounce).
      el = GB.element('div', 'gb-field');
      el.tabIndex = 0;
      el.setAttribute('role', 'textbox');
      el.setAttribute('aria-readonly', 'true');
      el.textContent = GB.text(text, length);
      el.style.lineHeight = (height - 4) + 'px';
    } else {
      // White (index.html) until its first picture; the canvas gets its drawing context then,
      // not here: a page's first 2D context takes about 2 ms, which the window would wait for.
      el = GB.element('canvas', 'gb-area');
      el.width = width;
      el.height = height;
    }
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = width + 'px';
    el.style.height = height + 'px';
    el.setAttribute('data-control', id);
    GB.client.appendChild(el);
    GB.controls[id] = el;
  },

  GbSetText__deps: ['$GB'],
  GbSetText: function (id, text, length) {
    GB.controls[id].textContent = GB.text(text, length);
  },

  // A name for screen readers; the drawing area is a picture.
  GbSetAccessibleName__deps: ['$GB'],
  GbSetAccessibleName: function (id, text, length) {
    var el = GB.controls[id], name = GB.text(text, length);
    if (el.tagName === 'CANVAS') el.setAttribute('role', 'img');
    el.setAttribute('aria-label', name);
  },

  // One utterance for screen readers, through the window's live region: a new text node, so
  // that the same words said again are heard again.
  GbAnnounce__deps: ['$GB'],
  GbAnnounce: function (text, length) {
    if (GB.said) GB.said.textContent = GB.text(text, length);
  },

  // A button is disabled; a field is only said to be (the registry keeps Tab off it).
  GbSetEnabled__deps: ['$GB'],
  GbSetEnabled: function (id, enabled) {
    var el = GB.controls[id];
    if (el.tagName === 'BUTTON') el.disabled = !enabled;
    else el.setAttribute('aria-disabled', enabled ? 'false' : 'true');
  },

  GbSetVisible__deps: ['$GB'],
  GbSetVisible: function (id, visible) {
    GB.controls[id].hidden = !visible;
  },

  GbFocused__deps: ['$GB'],
  GbFocused: function () {
    return GB.focused();
  },

  GbFocus__deps: ['$GB'],
  GbFocus: function (id) {
    var el = GB.controls[id];
    if (el) el.focus();
  },

  GbSetBackground__deps: ['$GB'],
  GbSetBackground: function (id, r, g, b) {
    (id === 0 ? GB.client : GB.controls[id]).style.backgroundColor = 'rgb(' + r + ',' + g + ',' + b + ')';
  },

  GbSetFont__deps: ['$GB'],
  GbSetFont: function (id, face, length, points) {
    var name = GB.text(face, length);
    // Arial, else a font with Arial's metrics, else the browser's sans-serif.
    var family = '"' + name + '"' + (name === 'Arial' ? ', "Liberation Sans", Arimo' : '') + ', sans-serif';
    GB.controls[id].style.font = 'calc(' + points + 'pt * var(--gb-text, 1)) ' + family;
  },

  GbShowPicture__deps: ['$GB'],
  GbShowPicture: function (id, rgba, width, height) {
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4).buffer),
                               width, height);
    GB.controls[id].getContext('2d', { 'alpha': false }).putImageData(pixels, 0, 0);
  },

  GbTakeEvent__deps: ['$GB'],
  GbTakeEvent: function () {
    return GB.queue.length ? GB.queue.shift() : -2;
  },

  GbWaitEvent__deps: ['$GB'],
  GbWaitEvent: function () {
    return Asyncify.handleSleep(function (wakeUp) { GB.waiter = wakeUp; });
  },

  // A modal dialog: while it is up, nothing else in the page can be used.
  GbMessageBox__deps: ['$GB'],
  GbMessageBox: function (title, titleLength, text, textLength) {
    return Asyncify.handleSleep(function (wakeUp) {
      GB.unload();
      var box = GB.element('dialog', 'gb-box', document.querySelector('main'));
      var heading = GB.element('h1', '', box);
      heading.id = 'gb-box-title';
      heading.textContent = GB.text(title, titleLength);
      box.setAttribute('aria-labelledby', heading.id);
      var message = GB.element('p', '', box);
      message.id = 'gb-box-text';
      message.textContent = GB.text(text, textLength);
      box.setAttribute('aria-describedby', message.id);
      var form = GB.element('form', '', box);
      form.method = 'dialog';
      var ok = GB.element('button', '', form);
      ok.textContent = 'OK';
      box.addEventListener('close', function () {
        box.remove();
        wakeUp();
      });
      box.showModal();
      ok.focus();
    });
  },

  // After the game has ended, the page says so and offers to play again.
  GbShutdown__deps: ['$GB'],
  GbShutdown: function () {
    document.removeEventListener('keydown', GB.onKey, true);
    window.removeEventListener('resize', GB.fit);
    if (GB.frame) GB.frame.remove();
    GB.frame = GB.client = GB.waiter = GB.said = null;
    GB.controls = {};
    GB.queue = [];
    document.documentElement.setAttribute('data-gribanol', 'ended');  // for a host page
    document.title = 'Gribanol : partie terminée';
    var line = GB.element('p', 'gb-loading', document.querySelector('main'));
    line.id = 'gb-ended';
    line.setAttribute('role', 'status');
    line.textContent = 'La partie est terminée. ';
    var again = GB.element('button', '', line);
    again.type = 'button';
    again.textContent = 'Rejouer';
    again.onclick = function () { location.reload(); };
    again.focus();
  },
});
