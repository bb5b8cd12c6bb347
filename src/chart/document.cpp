#include "chart/document.h"
