/*
 * Runs one effect kernel pass. It resolves the launcher by kernel name and clears any pending
 * device error. It calls the launcher inside a try block, then reads the launch error and waits on
 * the stream for the execution error. Every failure is logged, and the function returns without
 * throwing.
 */
#include "gpu/KernelWrappers.h"

#include <chrono>
#include <exception>

#include "gpu/KernelRegistry.h"
#include "util/Elapsed.h"
#include "util/Logger.h"

void RunGenericCudaKernelPass(const gpu::Stream& stream, const SystemParameters& systemParameters,
                              const PipelineParameters& pipelineParameters,
                              const SourceConnections& sourceConnections,
                              const AnimatedParameters& animatedParameters,
                              const BundledResources& bundledResources,
                              const XMLEffectDefinition& definition, const std::string& kernelName,
                              gpu::TextureObject inputTexture, gpu::SurfaceObject outputSurface) {
    Logger& log = *Logger::getInstance();
    log.logMessage(LogLevel::Debug, "Calling CUDA kernel: %s (pass %d/%d, %d sources)",
                   kernelName.c_str(), systemParameters.currentPass, systemParameters.totalPasses,
                   sourceConnections.count);

    // Only the registry lookup is timed here. The figure is logged after the launcher is known to
    // exist, so a missing kernel logs just the error.
    const auto lookupStart = std::chrono::steady_clock::now();
    const KernelPassFunction launcher = getKernelPassFunction(kernelName);
    const long long lookupTime = microsecondsSince(lookupStart);
    if (launcher == nullptr) {
        log.logMessage(LogLevel::Error,
                       "No multi-pass kernel function found for kernel: %s (effect: %s)",
                       kernelName.c_str(), definition.getName().c_str());
        // Nothing is launched and the stream is not waited on when this build has no launcher for
        // the kernel's stem.
        return;
    }
    log.logMessage(LogLevel::Error, "[TIMING] Kernel lookup: %lld μs", lookupTime);
    log.logMessage(LogLevel::Info, "Executing kernel pass: kernel=%s, execution=%d/%d, pass=%d/%d",
                   kernelName.c_str(), systemParameters.currentExecution,
                   systemParameters.totalExecutions, systemParameters.currentPass,
                   systemParameters.totalPasses);

    gpu::Device& device = *stream.device;
    // Failures before this pass were logged where they happened: only the
    // pass's own error may be reported for it.
    static_cast<void>(device.getLastError());
    const auto launchStart = std::chrono::steady_clock::now();
    // Catching everything keeps a throwing launcher inside this pass. An exception skips both
    // error checks and the stream wait.
    try {
        launcher(stream, systemParameters, pipelineParameters, sourceConnections,
                 animatedParameters, bundledResources, kernelName.c_str(), inputTexture,
                 outputSurface);
    } catch (const std::exception& error) {
        log.logMessage(LogLevel::Error, "Exception in CUDA kernel pass: %s", error.what());
        return;
    } catch (...) {
        log.logMessage(LogLevel::Error, "Unknown exception in CUDA kernel pass");
        return;
    }
    // This covers the time from just before the launcher call to its return, before any wait on
    // the stream.
    log.logMessage(LogLevel::Error, "[TIMING] Kernel launch+exec: %lld μs",
                   microsecondsSince(launchStart));

    // The launcher and launchKernel check nothing, so the error left on the device is read here
    // and reported as this pass's launch error.
    const gpu::Error launchError = device.getLastError();
    if (launchError != gpu::kSuccess) {
        log.logMessage(LogLevel::Error, "❌ CUDA kernel LAUNCH error (pass %d): %s",
                       systemParameters.currentPass, device.getErrorString(launchError));
    }
    // Waiting for the stream makes a fault during execution show now and count against this pass.
    // Success is logged only when the wait returns without error.
    const gpu::Error executionError = device.streamSynchronize(stream.native);
    if (executionError != gpu::kSuccess) {
        log.logMessage(LogLevel::Error, "❌ CUDA kernel EXECUTION error (pass %d): %s",
                       systemParameters.currentPass, device.getErrorString(executionError));
    } else {
        log.logMessage(LogLevel::Info, "✅ Kernel pass %d completed successfully",
                       systemParameters.currentPass);
    }
}
