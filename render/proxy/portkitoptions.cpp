/*
 * Hands out one shared options object, built on the first call.
 */
#include "proxy/visualproxy.h"

FOPortKitOptions& FOGetPortKitOptions()
{
    static FOPortKitOptions options;
    return options;
}
