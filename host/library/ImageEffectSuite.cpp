/*
 * Fills the OFX image effect suite table with functions that turn plug-in handles back into live
 * ImageEffect, Clip and ImageMemory objects before touching them. Null output pointers are checked
 * first and give kOfxStatErrValue. withLive and guarded then wrap the work, so a stale handle or a
 * thrown exception becomes a status instead of a crash. Image memory blocks live in one
 * process-wide pool that owns them until imageMemoryFree, and fetched images are held by
 * ImageHandles until clipReleaseImage.
 */
#include "library/ImageEffectSuite.h"

#include <memory>

#include "library/ClipImages.h"
#include "library/ImageEffect.h"
#include "library/ImageHandles.h"
#include "library/ImageMemory.h"
#include "library/OwnedObjects.h"
#include "library/SuiteGuard.h"
#include "util/Utf8.h"

namespace ofxhost {

namespace {

// A function-local static, created on first use; blocks from every effect share it, and none is
// tied to the effect that asked for it.
OwnedObjects<ImageMemory>& imageMemoryPool() {
    static OwnedObjects<ImageMemory> pool;
    return pool;
}

OfxStatus getPropertySet(OfxImageEffectHandle handle, OfxPropertySetHandle* properties) {
    if (properties == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<ImageEffect>(handle, [&](ImageEffect& effect) {
        *properties = effect.properties().handle();
        return kOfxStatOK;
    });
}

OfxStatus getParamSet(OfxImageEffectHandle handle, OfxParamSetHandle* paramSet) {
    if (paramSet == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<ImageEffect>(handle, [&](ImageEffect& effect) {
        *paramSet = effect.params().handle();
        return kOfxStatOK;
    });
}

OfxStatus clipDefine(OfxImageEffectHandle handle, const char* name,
                     OfxPropertySetHandle* properties) {
    // Clip names are shown and printed: UTF-8 only, as every OFX string.
    if (name == nullptr || !isValidUtf8(name)) {
        return kOfxStatErrValue;
    }
    return withLive<ImageEffect>(handle, [&](ImageEffect& effect) {
        // Clips can be defined only on descriptors; an instance gives kOfxStatErrUnsupported.
        if (effect.kind() != ImageEffect::Kind::Descriptor) {
            return kOfxStatErrUnsupported;
        }
        Clip* clip = nullptr;
        const OfxStatus status = effect.defineClip(name, clip);
        // The properties output is optional, and on any failure it is left untouched.
        if (status == kOfxStatOK && properties != nullptr) {
            *properties = clip->properties().handle();
        }
        return status;
    });
}

OfxStatus clipGetHandle(OfxImageEffectHandle handle, const char* name, OfxImageClipHandle* clip,
                        OfxPropertySetHandle* properties) {
    if (name == nullptr || clip == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<ImageEffect>(handle, [&](ImageEffect& effect) {
        // Clip handles are fetched only from instances; a descriptor gives kOfxStatErrUnsupported.
        if (effect.kind() != ImageEffect::Kind::Instance) {
            return kOfxStatErrUnsupported;
        }
        Clip* found = effect.findClip(name);
        if (found == nullptr) {
            // An unknown name gives kOfxStatErrUnknown and leaves *clip untouched.
            return kOfxStatErrUnknown;
        }
        *clip = found->handle();
        if (properties != nullptr) {
            *properties = found->properties().handle();
        }
        return kOfxStatOK;
    });
}

OfxStatus clipGetPropertySet(OfxImageClipHandle handle, OfxPropertySetHandle* properties) {
    if (properties == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<Clip>(handle, [&](Clip& clip) {
        *properties = clip.properties().handle();
        return kOfxStatOK;
    });
}

// The whole image is handed over whatever region is asked for, as many hosts do.
OfxStatus clipGetImage(OfxImageClipHandle handle, OfxTime time, const OfxRectD*,
                       OfxPropertySetHandle* image) {
    if (image == nullptr) {
        return kOfxStatErrValue;
    }
    *image = nullptr;
    // *image was nulled before the handle is checked, so every failing path leaves it null.
    return withLive<Clip>(handle, [&](Clip& clip) {
        ClipImages* images = clip.images();
        // A clip without a ClipImages reports kOfxStatFailed; otherwise fetch decides the status
        // and fills *image.
        return images == nullptr ? kOfxStatFailed : images->fetch(clip, time, *image);
    });
}

OfxStatus clipReleaseImage(OfxPropertySetHandle image) {
    // release searches every live ImageHandles, so a handle released twice, or never handed out,
    // gives kOfxStatErrBadHandle.
    return guarded(
        [&] { return ImageHandles::release(image) ? kOfxStatOK : kOfxStatErrBadHandle; });
}

OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle handle, OfxTime, OfxRectD* bounds) {
    if (bounds == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<Clip>(handle, [&](Clip& clip) {
        *bounds = clip.regionOfDefinition();
        return kOfxStatOK;
    });
}

int abortRender(OfxImageEffectHandle) {
    // Always 0, so a plug-in that polls this never aborts its render.
    return 0;
}

OfxStatus imageMemoryAlloc(OfxImageEffectHandle instance, size_t size,
                           OfxImageMemoryHandle* memory) {
    if (memory == nullptr) {
        return kOfxStatErrValue;
    }
    *memory = nullptr;
    return guarded([&] {
        // A null instance is accepted; a non-null one must be a live effect, and the block is not
        // tied to it afterwards.
        if (instance != nullptr && ImageEffect::fromHandle(instance) == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *memory = imageMemoryPool().add(std::make_unique<ImageMemory>(size))->handle();
        return kOfxStatOK;
    });
}

OfxStatus imageMemoryFree(OfxImageMemoryHandle memory) {
    // remove is false for a handle the pool does not hold, such as one already freed.
    return guarded(
        [&] { return imageMemoryPool().remove(memory) ? kOfxStatOK : kOfxStatErrBadHandle; });
}

OfxStatus imageMemoryLock(OfxImageMemoryHandle memory, void** pointer) {
    if (pointer == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<ImageMemory>(memory, [&](ImageMemory& block) {
        *pointer = block.lock();
        return kOfxStatOK;
    });
}

OfxStatus imageMemoryUnlock(OfxImageMemoryHandle memory) {
    return withLive<ImageMemory>(memory, [](ImageMemory& block) {
        // Locks never count below zero; an extra unlock changes nothing.
        block.unlock();
        return kOfxStatOK;
    });
}

// Entries follow the field order of OfxImageEffectSuiteV1.
const OfxImageEffectSuiteV1 kSuite = {
    getPropertySet,     getParamSet,      clipDefine,       clipGetHandle,
    clipGetPropertySet, clipGetImage,     clipReleaseImage, clipGetRegionOfDefinition,
    abortRender,        imageMemoryAlloc, imageMemoryFree,  imageMemoryLock,
    imageMemoryUnlock,
};

}  // namespace

const OfxImageEffectSuiteV1* imageEffectSuite() {
    return &kSuite;
}

}  // namespace ofxhost
