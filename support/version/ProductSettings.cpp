/*
 * Keeps the settings in one function-local object, built on the first call and shared by
 * reference.
 */
#include "support/version/ProductSettings.h"

ProductSettings& ProductSettings_Get()
{
    static ProductSettings settings;
    return settings;
}
