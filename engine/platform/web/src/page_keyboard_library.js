// The page's own text box behind the game's text fields (page_keyboard.cpp). A phone raises its
// on-screen keyboard only for a focused text box on the page, so while a field takes typing a
// small input element, out of sight, holds the focus. Keys that the browser reports as keys
// (a desktop keyboard, most of a phone's) reach the game through SDL as they always do, and
// SDL keeps them out of the box; what a phone's keyboard only writes into the box (its text,
// an input method's words, a backspace over nothing) is read back out of it and handed to the
// game, which queues it with SDL's own events so the order of typing holds.
mergeInto(LibraryManager.library, {
  $tlKeyboard: {input: null, wanted: false, composing: false, keep: ' '},

  // The box, made the first time a field takes typing. It always holds one space and the
  // caret after it, so that a backspace has something to take and reports itself.
  $tlKeyboardBox__deps: ['$tlKeyboard'],
  $tlKeyboardBox: function() {
    if (tlKeyboard.input) return tlKeyboard.input;
    var input = document.createElement('input');
    input.type = 'text';
    input.setAttribute('autocomplete', 'off');
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('enterkeyhint', 'done');
    input.spellcheck = false;
    input.setAttribute('aria-label', 'Text for the game');
    // On the page and focusable, but unseen; 16px keeps a phone from zooming in on it.
    input.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;' +
                          'border:0;padding:0;font-size:16px;z-index:-1';
    var reset = function() {
      input.value = tlKeyboard.keep;
      input.setSelectionRange(1, 1);
    };
    var hand = function(what, text) {
      Module.ccall('tl_page_keyboard', null, ['number', 'string'], [what, text]);
    };
    // What the box holds beyond its space is typed; the space gone is a backspace.
    var take = function() {
      var value = input.value;
      if (value.length < tlKeyboard.keep.length) {
        hand(1, '');
      } else {
        var typed = value.indexOf(tlKeyboard.keep) === 0 ? value.slice(tlKeyboard.keep.length)
                                                          : value;
        if (typed) hand(0, typed);
      }
      reset();
    };
    input.addEventListener('compositionstart', function() { tlKeyboard.composing = true; });
    input.addEventListener('compositionend', function() {
      tlKeyboard.composing = false;
      hand(2, '');
      take();
    });
    input.addEventListener('input', function() {
      // The word being spelled shows in the field; it is typed once it is done.
      if (tlKeyboard.composing) {
        hand(2, input.value.slice(tlKeyboard.keep.length));
        return;
      }
      take();
    });
    // A phone's Enter may come without a key code SDL knows.
    input.addEventListener('keydown', function(event) {
      if (!event.code && (event.key === 'Enter' || event.keyCode === 13)) hand(3, '');
    });
    reset();
    document.body.appendChild(input);
    tlKeyboard.input = input;
    // A phone may raise its keyboard only for a focus given inside a touch: the end of the next
    // touch focuses the box if typing is still wanted and the box lost the focus or never had it.
    document.addEventListener('touchend', function() {
      if (tlKeyboard.wanted && document.activeElement !== input) input.focus();
    }, true);
    return input;
  },

  tl_keyboard_show__deps: ['$tlKeyboard', '$tlKeyboardBox'],
  tl_keyboard_show: function() {
    tlKeyboard.wanted = true;
    var input = tlKeyboardBox();
    input.value = tlKeyboard.keep;
    input.focus();
  },

  tl_keyboard_hide__deps: ['$tlKeyboard'],
  tl_keyboard_hide: function() {
    tlKeyboard.wanted = false;
    tlKeyboard.composing = false;
    if (tlKeyboard.input) tlKeyboard.input.blur();
  },
});
