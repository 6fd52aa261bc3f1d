#pragma once

namespace app {

// How many canvas pixels the page gives each CSS pixel. All but the 3D pass is drawn at the canvas's
// size (the UI, the 3D picture stretched onto it, the browser's own compositing of it), so once the
// 3D pass is at its smallest and frames still run late, the canvas itself is drawn coarser, never
// below what keeps the UI's text readable. It goes back towards the device's own density while the
// 3D pass is at full size with time to spare. Pure logic: it hears the time between drawn frames and
// where the 3D pass's scale stands.
class CanvasDensity {
public:
    // Shares of the device's pixel ratio it moves between, largest first.
    static constexpr float kShares[] = {1.0f, 0.8f, 0.65f, 0.5f};
    static constexpr int kShareCount = sizeof(kShares) / sizeof(kShares[0]);
    // Canvas pixels per CSS pixel below which a phone's text turns soft.
    static constexpr float kFewestPerCssPixel = 1.25f;

    // deviceRatio: the page's devicePixelRatio; cssPixels: the canvas's area in CSS pixels, which on
    // a software rasteriser starts the canvas at about 1.2 million pixels at most.
    CanvasDensity(float deviceRatio, bool software, double cssPixels);

    // A frame was drawn this long after the one before, with the 3D pass at its smallest scale or
    // at full size (or neither).
    void FrameDrawn(double seconds, bool sceneSmallest, bool sceneFull);
    // Back to the device's density (the player asked for the best picture, or the numbers are fixed).
    void Reset();

    float Ratio() const;
    float DeviceRatio() const { return deviceRatio_; }
    // The canvas's density as a share of the device's, in percent.
    int Percent() const;

private:
    void Change(int step);
    void Judge(double average);

    float deviceRatio_;
    int lowestStep_ = 0;  // the last share that is still above the readable floor
    int startStep_ = 0;
    int step_ = 0;
    int settling_ = 0;
    int frames_ = 0;
    double sum_ = 0.0;
    bool allSmallest_ = true, allFull_ = true;
    int calmWindows_ = 0;
    int patience_ = 8;
    bool triedUp_ = false;
};

}  // namespace app
