import { make, place, rgb } from './dom.js';

// A held − or + steps again after this, then at this pace [ms], as spin arrows do.
const kRepeatDelay = 400;
const kRepeatInterval = 50;

// The eight fields in the lengths box, each with − and + and the arrows; what is typed,
// pasted, composed or stepped goes to the model by the field rule.
export const buildFields = ({ design, api, box, text, font }) => {
  const piece = api.fieldPiece();
  // Who wants to know that a field's text changed (the analysis).
  const fieldListeners = new Set();
  const fieldsChanged = () => {
    for (const listener of fieldListeners) listener();
  };
  // A field's text goes to the model in pieces, so that a paste of any length reads as the
  // field rule says and copies little at a time.
  const sendField = (field, value) => {
    let from = Math.min(value.length, piece);
    // A piece ends between the two halves of no character.
    if (from < value.length && /[\uD800-\uDBFF]/.test(value[from - 1])) --from;
    api.setField(field, value.slice(0, from));
    while (from < value.length) {
      let to = Math.min(value.length, from + piece);
      if (to < value.length && /[\uD800-\uDBFF]/.test(value[to - 1])) --to;
      api.appendField(field, value.slice(from, to));
      from = to;
    }
    fieldsChanged();
  };
  // Held down, a step button steps again and again, as spin arrows do. A mouse steps at the
  // press; a finger steps on a tap or a hold without moving, and a swipe that starts on the
  // button scrolls the page instead (the browser then takes the pointer back).
  const kSwipePixels = 10;
  const repeating = (button, step) => {
    let timer = 0;
    let touch = null; // where a finger went down, and whether its hold has begun stepping
    const stop = () => {
      clearTimeout(timer);
      timer = 0;
    };
    const go = (delay) => {
      step();
      timer = setTimeout(() => go(kRepeatInterval), delay);
    };
    button.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      stop();
      if (event.pointerType === 'mouse') {
        event.preventDefault();
        button.setPointerCapture?.(event.pointerId);
        go(kRepeatDelay);
        return;
      }
      touch = { x: event.clientX, y: event.clientY, held: false };
      timer = setTimeout(() => {
        touch.held = true;
        go(kRepeatInterval);
      }, kRepeatDelay);
    });
    button.addEventListener('pointermove', (event) => {
      if (touch && Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > kSwipePixels) {
        stop();
        touch = null;
      }
    });
    button.addEventListener('pointerup', () => {
      if (touch && !touch.held) step();
      touch = null;
      stop();
    });
    for (const end of ['pointercancel', 'lostpointercapture'])
      button.addEventListener(end, () => {
        touch = null;
        stop();
      });
    // A click with no pointer before it (the keyboard, an assistive tool) steps once.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) step();
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  };

  // The fields' inputs by parameter name, for links that carry the parameters.
  const inputs = new Map();
  const lengths = box(design.lengthsBox);
  for (const f of design.fields) {
    const row = make('div', { className: 'row' }, lengths);
    const label = text(
      'label',
      row,
      f.captionId,
      f.captionX,
      f.captionY,
      f.caption,
      design.fonts.caption,
    );
    label.htmlFor = f.id;
    const spin = make('div', { className: 'spin' }, row);
    place(spin, f.x, f.y, ...design.fieldSize);
    spin.style.font = font(design.fonts.field);
    spin.style.color = rgb(design.colours.black);
    const stepBy = (steps) => {
      input.value = String(api.steppedField(f.field, steps));
      api.setField(f.field, input.value);
      fieldsChanged();
    };
    const minus = make(
      'button',
      { type: 'button', className: 'step minus', textContent: '−', tabIndex: -1 },
      spin,
    );
    minus.setAttribute('aria-label', `${f.caption} −1`);
    const input = make('input', { id: f.id, type: 'text', value: String(f.value) }, spin);
    inputs.set(f.name, { input, field: f.field });
    const plus = make(
      'button',
      { type: 'button', className: 'step plus', textContent: '+', tabIndex: -1 },
      spin,
    );
    plus.setAttribute('aria-label', `${f.caption} +1`);
    input.setAttribute('inputmode', 'numeric');
    input.setAttribute('autocomplete', 'off');
    input.spellcheck = false;
    const arrows = make('div', { className: 'arrows' }, spin);
    arrows.setAttribute('aria-hidden', 'true');
    for (const [button, steps] of [
      [minus, -1],
      [plus, 1],
    ])
      repeating(button, () => stepBy(steps));
    for (const [label, steps] of [
      ['▲', 1],
      ['▼', -1],
    ]) {
      repeating(make('button', { type: 'button', textContent: label, tabIndex: -1 }, arrows), () =>
        stepBy(steps),
      );
    }
    input.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        stepBy(event.key === 'ArrowUp' ? 1 : -1);
        return;
      }
      const typed = event.key.length === 1 || [...event.key].length === 1;
      if (
        event.key === 'Enter' ||
        (typed && !event.ctrlKey && !event.metaKey && !event.altKey && !api.acceptsTyped(event.key))
      ) {
        event.preventDefault();
      }
    });
    // Text typed without key events (a phone's keyboard, a composing input method) passes the
    // same rule, character by character; what was pasted stands as it is.
    const typedOnly = (data) => [...data].filter((c) => api.acceptsTyped(c)).join('');
    input.addEventListener('beforeinput', (event) => {
      if (event.inputType !== 'insertText' || event.data === null) return;
      const kept = typedOnly(event.data);
      if (kept === event.data) return;
      event.preventDefault();
      if (kept !== '') input.setRangeText(kept, input.selectionStart, input.selectionEnd, 'end');
      sendField(f.field, input.value);
    });
    let composing = null;
    input.addEventListener('compositionstart', () => {
      composing = { value: input.value, start: input.selectionStart, end: input.selectionEnd };
    });
    input.addEventListener('compositionend', (event) => {
      if (composing === null) return;
      const kept = typedOnly(event.data ?? '');
      input.value =
        composing.value.slice(0, composing.start) + kept + composing.value.slice(composing.end);
      const caret = composing.start + kept.length;
      input.setSelectionRange(caret, caret);
      composing = null;
      sendField(f.field, input.value);
    });
    // What was pasted or typed stands as it is; it counts from the next tick on.
    input.addEventListener('input', (event) => {
      if (event.isComposing || composing !== null) return;
      sendField(f.field, input.value);
    });
  }
  return { inputs, sendField, onFieldsChanged: (listener) => fieldListeners.add(listener) };
};
