/*
 * Builds the exact source pictures the probe tests render and the values the probe kernels are
 * predicted to write. The picture builders fill an RgbaImage pixel by pixel through `at`. `plus`
 * shifts the colour channels of a copy. `pipelineProbePasses` multiplies out the pass count.
 * `octalDigits` turns a trace channel back into the digit string the tests compare against.
 */
#include "ProbePictures.h"

#include <algorithm>
#include <cmath>

ofxhost::RgbaImage uniformPicture(int width, int height, const float (&rgba)[4]) {
    ofxhost::RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::copy(rgba, rgba + 4, picture.at(x, y));
        }
    }
    return picture;
}

ofxhost::RgbaImage gradientPicture(int width, int height) {
    ofxhost::RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* pixel = picture.at(x, y);
            pixel[0] = static_cast<float>(x) / static_cast<float>(width);
            pixel[1] = static_cast<float>(y) / static_cast<float>(height);
            // Blue steps along diagonals through 0, 0.25, 0.5 and 0.75; for example x=3, y=2 gives
            // 5 % 4 = 1, so 0.25.
            pixel[2] = static_cast<float>((x + y) % 4) / 4.0f;
            pixel[3] = x % 2 == 0 ? 1.0f : 0.5f;
        }
    }
    return picture;
}

ofxhost::RgbaImage plus(const ofxhost::RgbaImage& picture, float amount) {
    ofxhost::RgbaImage result = picture;
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            // Only channels 0 to 2 change, so alpha keeps its source value.
            for (int c = 0; c < 3; ++c) {
                result.at(x, y)[c] += amount;
            }
        }
    }
    return result;
}

int pipelineProbePasses(int effectRuns, int firstRuns) {
    const int firstPipelinePasses = 1 + 2;
    const int secondPipelinePasses = 2;
    // For example, effectRuns 2 and firstRuns 1 give 2 * (1 * 3 + 2) = 10 passes.
    return effectRuns * (firstRuns * firstPipelinePasses + secondPipelinePasses);
}

std::string octalDigits(float value) {
    long long number = std::llround(value);
    // A negative or fractional value yields a message that can never equal a digit string; zero
    // yields an empty string, since the loop never runs.
    if (number < 0 || static_cast<float>(number) != value) {
        return "not a whole number: " + std::to_string(value);
    }
    std::string digits;
    // Each digit is inserted at the front, least significant first; for example, 10 gives "1" then
    // "21"... giving "12".
    for (; number > 0; number /= 8) {
        digits.insert(digits.begin(), static_cast<char>('0' + number % 8));
    }
    return digits;
}
