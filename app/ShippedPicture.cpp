/*
 * Loads a shipped PNG from the resources folder on first call, keeping it only once it is non-nil.
 */
#include "app/ShippedPicture.h"

#include "app/DataFolder.h"

platform::Picture ShippedPicture::get() {
    if (!m_cache.IsNil())
        return m_cache;
    m_cache = platform::Picture::Open(TidemarkFiles::resourcesFolder().Child(m_fileName).NativePath());
    return m_cache;
}
