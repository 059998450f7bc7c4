// One drawing call as data: which routine, its arguments and colour; its description for test
// messages; and drawing it with the library or with either model. The routines are listed once,
// in `withKind` and `drawAs`, so adding one means adding it there and to each target.
//
// A target is anything with the library's six drawing functions as members; `Library`, `Ideal`
// and `Stepwise` are the three built here, and the benchmarks add their peers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "models/ideal.h"
#include "models/screen.h"
#include "models/stepwise.h"
#include "vgafx.h"

namespace shapes {

enum class Kind : uint8_t { Pixel, Line, Circle, Rect, Bar, Span };
inline constexpr int kKinds = 6;

// The arguments in the library's order: x, y, then x2 y2 (line), radius (circle), width height
// (rect, bar) or width (span); and the colour. Unused arguments are 0.
struct Shape {
    Kind kind;
    int16_t a, b, c, d;
    uint8_t color;
    friend bool operator==(const Shape&, const Shape&) = default;
};

inline const char* name(Kind kind) {
    static const char* const names[kKinds] = {"putPixel", "drawLine", "drawCircle",
                                              "drawRect", "drawBar",  "horizLine"};
    return names[static_cast<int>(kind)];
}

// The number of arguments before the colour.
inline int arity(Kind kind) {
    return kind == Kind::Pixel ? 2 : kind == Kind::Circle || kind == Kind::Span ? 3 : 4;
}

// The call as it is written, e.g. "drawLine(0, 0, 319, 199, 15)".
inline std::string describe(const Shape& s) {
    const int16_t args[4] = {s.a, s.b, s.c, s.d};
    std::string text = std::string(name(s.kind)) + "(";
    for (int k = 0; k < arity(s.kind); ++k)
        text += std::to_string(args[k]) + ", ";
    return text + std::to_string(int{s.color}) + ")";
}

// Calls f.template operator()<K>() with the kind as a compile-time value, so that a loop over
// calls of one kind dispatches once.
template <class F>
decltype(auto) withKind(Kind kind, F&& f) {
    switch (kind) {
        case Kind::Pixel:
            return f.template operator()<Kind::Pixel>();
        case Kind::Line:
            return f.template operator()<Kind::Line>();
        case Kind::Circle:
            return f.template operator()<Kind::Circle>();
        case Kind::Rect:
            return f.template operator()<Kind::Rect>();
        case Kind::Bar:
            return f.template operator()<Kind::Bar>();
        case Kind::Span:
            break;
    }
    return f.template operator()<Kind::Span>();
}

// Draws s, whose kind is K, with the target.
template <Kind K, class Target>
void drawAs(Target& t, const Shape& s) {
    if constexpr (K == Kind::Pixel) t.putPixel(s.a, s.b, s.color);
    if constexpr (K == Kind::Line) t.drawLine(s.a, s.b, s.c, s.d, s.color);
    if constexpr (K == Kind::Circle) t.drawCircle(s.a, s.b, s.c, s.color);
    if constexpr (K == Kind::Rect) t.drawRect(s.a, s.b, s.c, s.d, s.color);
    if constexpr (K == Kind::Bar) t.drawBar(s.a, s.b, s.c, s.d, s.color);
    if constexpr (K == Kind::Span) t.horizLine(s.a, s.b, s.c, s.color);
}

template <class Target>
void draw(Target& t, const Shape& s) {
    withKind(s.kind, [&]<Kind K>() { drawAs<K>(t, s); });
}

// Draws shapes[0 ... n - 1], which are all of the kind of the first, dispatching once.
template <class Target>
void drawRun(Target& t, const Shape* shapes, size_t n) {
    if (n == 0) return;
    withKind(shapes[0].kind, [&]<Kind K>() {
        for (size_t i = 0; i < n; ++i)
            drawAs<K>(t, shapes[i]);
    });
}

// The library itself, drawing into segment A000h.
struct Library {
    static void putPixel(int16_t x, int16_t y, uint8_t color) { ::putPixel(x, y, color); }
    static void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
        ::drawLine(x, y, x2, y2, color);
    }
    static void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
        ::drawCircle(x, y, radius, color);
    }
    static void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        ::drawRect(x, y, width, height, color);
    }
    static void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        ::drawBar(x, y, width, height, color);
    }
    static void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
        ::horizLine(x, y, width, color);
    }
};

// One form of the library's loops, Form::Small or Form::Fast, whichever this PC would take: the
// host's tests run both, since a PC short of code space builds the small one.
template <vgafx_detail::Form F>
struct LibraryForm {
    static void putPixel(int16_t x, int16_t y, uint8_t color) { ::putPixel(x, y, color); }
    static void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
        vgafx_detail::line<F>(x, y, x2, y2, color);
    }
    static void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
        vgafx_detail::circle<F>(x, y, radius, color);
    }
    static void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        vgafx_detail::outline<F>(x, y, width, height, color);
    }
    static void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        vgafx_detail::bar<F>(x, y, width, height, color);
    }
    static void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
        vgafx_detail::span<F>(x, y, width, color);
    }
};

// The ideal model, painting onto a model screen.
struct Ideal {
    model::Screen& screen;
    void putPixel(int16_t x, int16_t y, uint8_t color) { model::pixel(screen, x, y, color); }
    void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
        model::line(screen, x, y, x2, y2, color);
    }
    void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
        model::circle(screen, x, y, radius, color);
    }
    void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        model::rect(screen, x, y, width, height, color);
    }
    void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        model::bar(screen, x, y, width, height, color);
    }
    void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
        model::span(screen, x, y, width, color);
    }
};

// The step-by-step model, handing what it paints to a sink (see stepwise.h).
template <class Sink>
struct Stepwise {
    Sink& sink;
    void putPixel(int16_t x, int16_t y, uint8_t color) { stepwise::putPixel(sink, x, y, color); }
    void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
        stepwise::drawLine(sink, x, y, x2, y2, color);
    }
    void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
        stepwise::drawCircle(sink, x, y, radius, color);
    }
    void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        stepwise::drawRect(sink, x, y, width, height, color);
    }
    void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        stepwise::drawBar(sink, x, y, width, height, color);
    }
    void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
        stepwise::horizLine(sink, x, y, width, color);
    }
};

}  // namespace shapes
