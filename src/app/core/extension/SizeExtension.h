#pragma once

// Sizes in design units. `w`, `h` and `r` scale a length by the window's width, height or
// the smaller of the two factors. `dw`, `dh` and `dr` take the landscape value and the
// portrait value and scale the one that fits the window's actual shape: wider than tall is
// landscape; a square window, and the time before the root has a window, count as portrait.

namespace core {

class SizeExtension {
public:
    static double w(double length);
    static double h(double length);
    static double r(double length);

    static double dw(double landscape, double portrait);
    static double dh(double landscape, double portrait);
    static double dr(double landscape, double portrait);
    // A font size, scaled by the radius factor.
    static double fs(double size);

    static bool isLandscapeWindow();
};

} // namespace core
