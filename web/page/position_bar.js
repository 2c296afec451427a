import { make } from './dom.js';

// The speeds offered, as fractions of the window's pace; 1 is the window's own.
const kSpeeds = [
  ['1/8', 1 / 8],
  ['1/4', 1 / 4],
  ['1/2', 1 / 2],
  ['1', 1],
  ['2', 2],
];
const kBigStep = 10;

// The position bar under the window: the step as a slider over its revolution and as a number,
// steps of one and ten either way, a crank angle to go to, and the speed and direction of
// play. Every step it shows is the page as ?ticks=N shows it (the model's goTo).
export const buildPositionBar = ({ api, form, ticker, readTicks, language, t }) => {
  const revolution = api.stepsPerRevolution();
  const range = JSON.parse(api.ticksRange());
  const bar = make('div', { id: 'PositionBar' }, form);
  bar.setAttribute('role', 'group');
  bar.setAttribute('aria-label', t('barLabel'));
  const keys = make(
    'span',
    { id: 'PositionKeys', className: 'spoken', textContent: t('barKeys') },
    bar,
  );

  const stepButton = (id, text, by) => {
    const button = make('button', { id, type: 'button', textContent: text }, bar);
    button.addEventListener('click', () => goBy(by));
    return button;
  };
  stepButton('PositionBack10', `−${kBigStep}`, -kBigStep);
  stepButton('PositionBack', '−1', -1);
  // Named by a label, as every field of the window is; only a screen reader shows it.
  make(
    'label',
    { htmlFor: 'PositionSlider', className: 'spoken', textContent: t('barSlider') },
    bar,
  );
  const slider = make('input', { id: 'PositionSlider', type: 'range', step: '1' }, bar);
  slider.setAttribute('aria-describedby', keys.id);
  stepButton('PositionForward', '+1', 1);
  stepButton('PositionForward10', `+${kBigStep}`, kBigStep);
  const play = make('button', { id: 'PositionPlay', type: 'button' }, bar);

  const labelled = (id, caption, element) => {
    const group = make('span', { className: 'field' }, bar);
    make('label', { htmlFor: id, textContent: caption }, group);
    element.id = id;
    group.appendChild(element);
    return element;
  };
  const tickInput = labelled('PositionTick', t('barTick'), make('input', { type: 'text' }));
  tickInput.setAttribute('inputmode', 'numeric');
  const angleInput = labelled('PositionAngle', t('barAngle'), make('input', { type: 'text' }));
  angleInput.setAttribute('inputmode', 'decimal');
  const go = make('button', { id: 'PositionGo', type: 'button', textContent: t('barGo') }, bar);
  const speed = labelled('PositionSpeed', t('barSpeed'), make('select'));
  for (const [text, rate] of kSpeeds)
    make('option', { value: String(rate), textContent: text }, speed);
  speed.selectedIndex = kSpeeds.findIndex(([, rate]) => rate === 1);
  const direction = labelled('PositionDirection', t('barDirection'), make('select'));
  make('option', { value: 'forward', textContent: t('barForward') }, direction);
  make('option', { value: 'backward', textContent: t('barBackward') }, direction);
  const notice = make('span', { id: 'PositionNotice', className: 'notice', hidden: true }, bar);
  notice.setAttribute('role', 'status');
  // Where the bar went, said when it rests there, as the chart's cursor says its tick.
  const said = make('span', { id: 'PositionSaid', className: 'spoken' }, bar);
  said.setAttribute('aria-live', 'polite');

  // Degrees in the page's language, as it writes and reads them.
  const numbers = new Intl.NumberFormat(language, { maximumFractionDigits: 0 });
  const decimal =
    new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal')?.value ??
    '.';
  // The revolution a tick falls in, as its first and last ticks; the opening's step 0 belongs
  // to the first.
  const revolutionOf = (n) => {
    const first = n <= revolution ? 1 : Math.floor((n - 1) / revolution) * revolution + 1;
    return { first, last: first + revolution - 1 };
  };
  const angleOf = (n) => (n === 0 ? 0 : ((n - 1) % revolution) + 1);

  // What the bar shows follows the page; a text being typed stays until it is gone to.
  const edited = new Set();
  const show = () => {
    const n = api.ticksDone();
    const { first, last } = revolutionOf(n);
    // Written only when changed: the window's running calls this every tick.
    const min = String(first === 1 ? 0 : first);
    if (slider.min !== min) slider.min = min;
    if (slider.max !== String(last)) slider.max = String(last);
    slider.value = String(n);
    const valueText = t('barValue', { tick: n, angle: numbers.format(angleOf(n)) });
    slider.setAttribute('aria-valuetext', valueText);
    if (!ticker.running()) said.textContent = valueText;
    if (!edited.has(tickInput)) tickInput.value = String(n);
    if (!edited.has(angleInput)) angleInput.value = numbers.format(angleOf(n));
    const playing = ticker.running() && ticker.byBar();
    if (play.dataset.playing !== String(playing)) {
      play.dataset.playing = String(playing);
      play.textContent = playing ? '❚❚' : '▶';
      play.setAttribute('aria-label', t(playing ? 'barPause' : 'barPlay'));
    }
  };
  ticker.onMoved(show);

  const goTo = (n) => {
    notice.hidden = true;
    edited.clear();
    ticker.goTo(Math.max(0, Math.min(range.max, n)));
  };
  const goBy = (by) => goTo(api.ticksDone() + by);
  // The step of a crank angle, the nearest whole degree, in the revolution the bar is on.
  const goToAngle = (degrees) => {
    const step = ((((Math.round(degrees) - 1) % revolution) + revolution) % revolution) + 1;
    goTo(revolutionOf(api.ticksDone()).first - 1 + step);
  };
  // A drag asks for many steps: the frame shows the last one asked.
  let asked = null;
  slider.addEventListener('input', () => {
    if (asked === null) {
      requestAnimationFrame(() => {
        const n = asked;
        asked = null;
        goTo(n);
      });
    }
    asked = Number(slider.value);
  });

  const mode = () => ({ rate: Number(speed.value), backward: direction.value === 'backward' });
  const playOrPause = () => ticker.setRunning(!ticker.running(), mode());
  play.addEventListener('click', playOrPause);
  for (const choice of [speed, direction])
    choice.addEventListener('change', () => {
      if (ticker.running() && ticker.byBar()) ticker.setRunning(true, mode());
    });

  const refuse = (message) => {
    notice.textContent = message;
    notice.hidden = false;
  };
  // The tick as trimbol-table's --ticks reads it; the angle in whole degrees of the crank,
  // in the revolution the bar is on. Go takes the one typed in last.
  let typed = tickInput;
  const goToTyped = () => {
    if (typed === angleInput) {
      const text = angleInput.value.trim();
      const degrees = Number(text.replace(decimal, '.'));
      if (text === '' || !Number.isFinite(degrees)) {
        refuse(t('barAngleRefused', { example: new Intl.NumberFormat(language).format(90.5) }));
        return;
      }
      goToAngle(degrees);
      return;
    }
    const n = readTicks(tickInput.value.trim());
    if (n < 0) {
      refuse(t('ticksRange', range));
      return;
    }
    goTo(n);
  };
  for (const input of [tickInput, angleInput]) {
    input.addEventListener('input', () => {
      typed = input;
      edited.add(input);
    });
    input.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      typed = input;
      goToTyped();
    });
    input.addEventListener('blur', () => {
      edited.delete(input);
      show();
    });
  }
  go.addEventListener('pointerdown', (event) => event.preventDefault());
  go.addEventListener('click', goToTyped);

  // The slider's and the buttons' keys; the texts and the choices keep their own.
  bar.addEventListener('keydown', (event) => {
    if (event.target !== slider && event.target.tagName !== 'BUTTON') return;
    const n = api.ticksDone();
    const { first, last } = revolutionOf(n);
    const to = {
      ArrowRight: n + 1,
      ArrowUp: n + 1,
      ArrowLeft: n - 1,
      ArrowDown: n - 1,
      PageDown: n + kBigStep,
      PageUp: n - kBigStep,
      Home: first,
      End: last,
    }[event.key];
    if (event.key === ' ') {
      event.preventDefault();
      playOrPause();
    } else if (to !== undefined) {
      event.preventDefault();
      goTo(to);
    }
  });
  show();
  return { show, goToAngle };
};
