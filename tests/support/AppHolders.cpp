/*
 * Constructor fills the registry through declareAppHolders over standard services.
 */
#include "support/AppHolders.h"

AppHolders::AppHolders() { declareAppHolders(m_registry, m_services); }
