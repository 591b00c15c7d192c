// toolkit_web.js: the DOM half of the web toolkit (an Emscripten JS library): the window, its
// controls, the keys, the event queue, the modal box and the files fetched before start-up.
mergeInto(LibraryManager.library, {
  $GB: {
    files: {},      // the fetched files' bytes by name (pre.js)
    open: [],       // open files by handle: [bytes, position], null once closed
    client: null,   // the window's client area; its children are the controls
    frame: null,    // the whole window: caption bar and client area
    controls: {},   // element by control number
    order: [],      // control numbers in creation order: the Tab order
    queue: [],      // events not yet taken: a control number, or -1 for the close request
    waiter: null,   // resumes a TkWaitEvent that is waiting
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
    // The control that takes the focus from `el` going forward (step 1) or back (-1) in the
    // Tab order (creation order, round the window): the first one that is enabled, shown and
    // focusable. From outside the window, the first or the last such control; null if none.
    nextFocus: function (el, step) {
      var n = GB.order.length, at = -1;
      for (var i = 0; i < n; i++) if (GB.controls[GB.order[i]] === el) at = i;
      for (var k = 1; k <= n; k++) {
        var c = GB.controls[GB.order[at < 0 ? (step > 0 ? k - 1 : n - k) : (at + step * k + n * k) % n]];
        if (c.tabIndex >= 0 && !c.disabled && !c.hidden) return c;
      }
      return null;
    },
    // Tab and Shift+Tab walk the enabled, shown controls in creation order, round the window;
    // Space reaches only a focused button; Enter and every other key do nothing.
    onKey: function (ev) {
      if (!GB.client || (ev.target.closest && ev.target.closest('dialog'))) return;
      if (ev.key === 'Tab' && !ev.ctrlKey && !ev.altKey && !ev.metaKey) {
        ev.preventDefault();
        var next = GB.nextFocus(document.activeElement, ev.shiftKey ? -1 : 1);
        if (next) next.focus();
      } else if (ev.key === ' ' && ev.target.tagName === 'BUTTON' && !ev.ctrlKey && !ev.altKey &&
                 !ev.metaKey) {
        // the button presses itself when the key comes up
      } else if (ev.key === 'Enter' || ev.key === ' ' || ev.key === 'Escape') {
        ev.preventDefault();
      }
    },
    // On a screen narrower or lower than the window and a margin, the whole window is zoomed
    // down, as the browser's own zoom would: every control keeps its rectangle in the window's
    // pixels, the pictures their pixels (drawn without smoothing), and nothing moves or wraps.
    // On a screen large enough, nothing changes.
    MARGIN: 8,
    fit: function () {
      var frame = GB.frame;
      if (!frame) return;
      frame.style['zoom'] = '';
      var page = document.documentElement;
      var scale = Math.min((page.clientWidth - 2 * GB.MARGIN) / frame.offsetWidth,
                           (page.clientHeight - 2 * GB.MARGIN) / frame.offsetHeight);
      if (scale < 1) frame.style['zoom'] = String(Math.max(scale, 0.1));
    },
  },

  GbOpenWindow__deps: ['$GB'],
  GbOpenWindow: function (caption, length, width, height) {
    var title = GB.text(caption, length);
    document.title = title;
    var frame = GB.frame = GB.element('div', 'gb-window', document.body);
    var bar = GB.element('div', 'gb-caption', frame);
    var icon = GB.element('img', '', bar);
    icon.src = 'gribanol.png';
    icon.alt = '';
    GB.element('span', '', bar).textContent = title;
    var close = GB.element('button', 'gb-close', bar);
    close.textContent = '\u00d7';
    close.tabIndex = -1;
    close.title = 'Fermer';
    close.onclick = function () { GB.push(-1); };
    var client = GB.client = GB.element('div', 'gb-client', frame);
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    client.setAttribute('role', 'group');
    client.setAttribute('aria-label', title);
    document.addEventListener('keydown', GB.onKey, true);
    window.addEventListener('resize', GB.fit);
    // Measured just before the first frame, once the controls are in: measured here, the
    // half-built page was laid out once more for nothing.
    requestAnimationFrame(GB.fit);
  },

  GbCreate__deps: ['$GB'],
  GbCreate: function (kind, id, x, y, width, height, text, length) {
    var el;
    if (kind === 0) {
      el = GB.element('button', 'gb-button');
      el.type = 'button';
      el.textContent = GB.text(text, length);
      el.onclick = function () { GB.push(id); };
    } else if (kind === 1) {
      // A read-only text box: its text is announced when it changes.
      el = GB.element('div', 'gb-field');
      el.tabIndex = 0;
      el.setAttribute('role', 'textbox');
      el.setAttribute('aria-readonly', 'true');
      el.setAttribute('aria-live', 'polite');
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
    GB.order.push(id);
  },

  GbSetText__deps: ['$GB'],
  GbSetText: function (id, text, length) {
    GB.controls[id].textContent = GB.text(text, length);
  },

  // A name for screen readers; the drawing area is a picture, whose new name is announced.
  GbSetAccessibleName__deps: ['$GB'],
  GbSetAccessibleName: function (id, text, length) {
    var el = GB.controls[id];
    if (el.tagName === 'CANVAS') {
      el.setAttribute('role', 'img');
      el.setAttribute('aria-live', 'polite');
    }
    el.setAttribute('aria-label', GB.text(text, length));
  },

  GbSetEnabled__deps: ['$GB'],
  GbSetEnabled: function (id, enabled) {
    var el = GB.controls[id];
    if (el.tagName !== 'BUTTON') {
      el.setAttribute('aria-disabled', enabled ? 'false' : 'true');
      return;
    }
    // A button disabled under the focus passes it on to the next control, as a dialog does on
    // the desktop; else the focus would fall to the page, and Tab start again from the top.
    var next = !enabled && document.activeElement === el && GB.nextFocus(el, 1);
    el.disabled = !enabled;
    if (next) next.focus();
  },

  GbSetVisible__deps: ['$GB'],
  GbSetVisible: function (id, visible) {
    GB.controls[id].hidden = !visible;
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
    GB.controls[id].style.font = points + 'pt ' + family;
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
      var box = GB.element('dialog', 'gb-box', document.body);
      var heading = GB.element('h1', '', box);
      heading.id = 'gb-box-title';
      heading.textContent = GB.text(title, titleLength);
      box.setAttribute('aria-labelledby', heading.id);
      GB.element('p', '', box).textContent = GB.text(text, textLength);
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

  // Files: only those that pre.js fetched exist, at the root of the page's folder.
  GbOpenFile__deps: ['$GB'],
  GbOpenFile: function (name, length) {
    var path = GB.text(name, length);
    var bytes = path.charAt(0) === '/' && GB.files.hasOwnProperty(path.slice(1)) && GB.files[path.slice(1)];
    if (!bytes) return -1;
    GB.open.push([bytes, 0]);
    return GB.open.length - 1;
  },

  GbFileSize__deps: ['$GB'],
  GbFileSize: function (handle) {
    var f = GB.open[handle];
    return f ? f[0].length : -1;
  },

  GbReadFile__deps: ['$GB'],
  GbReadFile: function (handle, buffer, size) {
    var f = GB.open[handle];
    if (!f) return -1;
    var part = f[0].subarray(f[1], f[1] + size);
    HEAPU8.set(part, buffer);
    f[1] += part.length;
    return part.length;
  },

  GbCloseFile__deps: ['$GB'],
  GbCloseFile: function (handle) {
    GB.open[handle] = null;
  },

  // After the game has ended, the page shows nothing of it.
  GbShutdown__deps: ['$GB'],
  GbShutdown: function () {
    document.removeEventListener('keydown', GB.onKey, true);
    window.removeEventListener('resize', GB.fit);
    if (GB.frame) GB.frame.remove();
    GB.frame = GB.client = GB.waiter = null;
    GB.controls = {};
    GB.order = [];
    GB.queue = [];
    document.documentElement.setAttribute('data-gribanol', 'ended');  // for a host page
  },
});
