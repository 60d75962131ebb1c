// Keeps one use site from starting its action again while the first run is still going: a second
// start is dropped, not queued. The flag is deliberately not React state, so setting it redraws
// nothing.
export class SingleFlightGuard {
  private running = false;

  async run(action: () => unknown): Promise<void> {
    if (this.running) return;
    this.running = true;
    try {
      await action();
    } finally {
      this.running = false;
    }
  }
}
