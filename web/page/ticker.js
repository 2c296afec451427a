// Ticks one animation frame may apply: a tab back from the background does not burst.
const kMaxTicksPerFrame = 4;

// The window's timer: the start button runs one tick per design.tickMilliseconds, on the
// display's frames; runTicks(n) applies n at once.
export const startTicker = ({ design, api, button, caption, values, draw, t }) => {
  const { takeLabels, showLabels, speakValues } = values;
  // One tick of the window's timer: the model and the labels that changed.
  const tick = () => {
    api.tick();
    takeLabels();
  };

  let running = false;
  let nextTick = 0;
  const setRunning = (run) => {
    running = run;
    caption.textContent = t(run ? design.button.stop : design.button.start);
    if (run) {
      showLabels();
      nextTick = performance.now() + design.tickMilliseconds;
    } else {
      speakValues();
    }
  };
  button.addEventListener('click', () => setRunning(!running));

  // The main thread's time of the last frames that ticked (tick, texts, draw) [ms], per tick.
  const workTimes = [];
  const kWorkTimesKept = 1000;
  // A fixed 16 ms step whatever the display's refresh rate.
  const frame = (now) => {
    if (running) {
      const begin = performance.now();
      let ticks = 0;
      while (now >= nextTick && ticks < kMaxTicksPerFrame) {
        tick();
        nextTick += design.tickMilliseconds;
        ++ticks;
      }
      if (now >= nextTick) nextTick = now + design.tickMilliseconds;
      if (ticks > 0) {
        draw();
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
  };
  return { runTicks, running: () => running, setRunning, workTimes: () => [...workTimes] };
};
