/*
 * Compares two RGBA float images for gtest assertions, either within a tolerance or bit for bit,
 * and returns an AssertionResult whose failure message names the size mismatch or the pixel at
 * fault. Both functions check the sizes first, then walk rows, columns and the four components of
 * each pixel.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "image/RgbaImage.h"

// Pictures compared with a tolerance: the worst component names where they
// differ most (NaN against a number counts as the worst of all).
inline testing::AssertionResult imagesNear(const ofxhost::RgbaImage& expected,
                                           const ofxhost::RgbaImage& actual, double tolerance) {
    // A size mismatch fails before any pixel is read, so at() is only called at coordinates valid
    // in both images.
    if (expected.width() != actual.width() || expected.height() != actual.height()) {
        return testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    }
    // worst rises only on a strictly greater difference, so where keeps the first position of the
    // largest one; for equal images it stays empty and the check passes.
    double worst = 0.0;
    std::ostringstream where;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            for (int c = 0; c < 4; ++c) {
                const double want = expected.at(x, y)[c];
                const double got = actual.at(x, y)[c];
                const bool bothNaN = std::isnan(want) && std::isnan(got);
                // Two NaNs count as equal; one NaN against a number gives infinity, which exceeds
                // any finite tolerance. Example: want 1.0, got 1.25 gives 0.25.
                const double difference = bothNaN ? 0.0
                                          : std::isnan(want) || std::isnan(got)
                                              ? INFINITY
                                              : std::fabs(want - got);
                if (difference > worst) {
                    worst = difference;
                    where.str("");
                    where << "pixel (" << x << ", " << y << ") component " << c << ": expected "
                          << want << ", got " << got;
                }
            }
        }
    }
    // A worst difference equal to the tolerance passes: 0.25 against a tolerance of 0.25 succeeds.
    if (worst > tolerance) {
        return testing::AssertionFailure()
               << "differs by " << worst << " (tolerance " << tolerance << ") at " << where.str();
    }
    return testing::AssertionSuccess();
}

// Pictures compared bit for bit (a NaN equals only a NaN of the same bits),
// naming the first component that differs.
inline testing::AssertionResult imagesIdentical(const ofxhost::RgbaImage& expected,
                                                const ofxhost::RgbaImage& actual) {
    if (expected.width() != actual.width() || expected.height() != actual.height()) {
        return testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // memcmp compares the bits of the four floats, so 0.0 and -0.0 differ; the scan stops
            // at the first differing pixel in row order.
            if (std::memcmp(expected.at(x, y), actual.at(x, y), 4 * sizeof(float)) != 0) {
                const float* want = expected.at(x, y);
                const float* got = actual.at(x, y);
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): expected " << want[0] << " " << want[1]
                       << " " << want[2] << " " << want[3] << ", got " << got[0] << " " << got[1]
                       << " " << got[2] << " " << got[3];
            }
        }
    }
    return testing::AssertionSuccess();
}
