/*
 * Hands the file name to Config and adds nothing else.
 */
#include "foundation/rappconfig.h"

RAppConfig::RAppConfig(const QString& file)
    : Config(file)
{ }
