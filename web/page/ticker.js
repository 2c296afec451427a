// Ticks one animation frame may apply: a tab back from the background does not burst.
const kMaxTicksPerFrame = 4;

// The window's timer: the start button runs one tick per design.tickMilliseconds, on the
// display's frames; runTicks(n) applies n at once. The position bar plays at a rate of that
// pace and either way, and goes to any step: a step back is the page as that many ticks from
// its opening show it, never a tick run backwards.
export const startTicker = ({ design, api, button, caption, values, draw, t }) => {
  const { takeLabels, showLabels, speakValues, designLabels } = values;
  // Who wants to know that the step changed (the position bar, the analysis).
  const movedListeners = new Set();
  const moved = () => {
    for (const listener of movedListeners) listener();
  };

  // The window's pace forward, or the bar's choice.
  const kWindow = { rate: 1, backward: false, byBar: false };
  let mode = kWindow;
  let running = false;
  let nextTick = 0;
  const interval = () => design.tickMilliseconds / mode.rate;
  const setRunning = (run, chosen) => {
    running = run;
    if (chosen) mode = { ...chosen, byBar: true };
    else if (run) mode = kWindow;
    caption.textContent = t(run ? design.button.stop : design.button.start);
    if (run) {
      showLabels();
      nextTick = performance.now() + interval();
    } else {
      speakValues();
    }
    moved();
  };
  button.addEventListener('click', () => setRunning(!running));

  // n ticks forward, as the window's timer runs them; back, the step n before (at most to
  // step 1, where the play stops). Whether the step changed.
  const advance = (n) => {
    if (!mode.backward) {
      for (let i = 0; i < n; ++i) api.tick();
      takeLabels();
      return true;
    }
    const at = api.ticksDone();
    if (at <= 1) {
      setRunning(false);
      return false;
    }
    api.goTo(Math.max(1, at - n));
    takeLabels();
    return true;
  };

  // The main thread's time of the last frames that ticked (tick, texts, draw) [ms], per tick.
  const workTimes = [];
  const kWorkTimesKept = 1000;
  // A fixed step whatever the display's refresh rate.
  const frame = (now) => {
    if (running) {
      const begin = performance.now();
      let ticks = 0;
      while (now >= nextTick && ticks < kMaxTicksPerFrame) {
        nextTick += interval();
        ++ticks;
      }
      if (now >= nextTick) nextTick = now + interval();
      if (ticks > 0 && advance(ticks)) {
        draw();
        moved();
        if (workTimes.length === kWorkTimesKept) workTimes.shift();
        workTimes.push((performance.now() - begin) / ticks);
      }
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  // N ticks at once with the fields as they are: the model leaves out the revolutions that
  // repeat, so any count the table takes is quick.
  const runTicks = (n) => {
    showLabels();
    api.runTicks(n);
    takeLabels();
    draw();
    speakValues();
    moved();
  };
  // The page as ?ticks=n shows it; step 0 is the opened window's, before its first tick.
  const moveTimes = [];
  const goTo = (n) => {
    const begin = performance.now();
    showLabels();
    api.goTo(n);
    if (n === 0) designLabels();
    takeLabels();
    draw();
    if (!running) speakValues();
    moved();
    if (moveTimes.length === kWorkTimesKept) moveTimes.shift();
    moveTimes.push(performance.now() - begin);
  };
  return {
    runTicks,
    goTo,
    running: () => running,
    byBar: () => mode.byBar,
    setRunning,
    onMoved: (listener) => movedListeners.add(listener),
    workTimes: () => [...workTimes],
    // The main thread's time of the last moves to a step (the model, texts, draw, the bar and
    // the analysis following) [ms].
    moveTimes: () => [...moveTimes],
  };
};
