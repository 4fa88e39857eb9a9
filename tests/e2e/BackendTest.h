#pragma once

#include <gtest/gtest.h>

#include <iosfwd>

// Where an effect renders: on the CPU back-end (images in host memory), or on
// CUDA (device images and a stream), which needs a CUDA device and a plug-in
// built with the CUDA back-end.
enum class Backend { Cpu, Cuda };

// "cpu" or "cuda", also as the name of a parameterised test.
void PrintTo(Backend backend, std::ostream* os);

// Tests run once per back-end; those of a back-end this machine cannot render
// on are skipped, saying why.
class BackendTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override;
};
