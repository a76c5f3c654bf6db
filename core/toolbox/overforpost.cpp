#include "core/toolbox/overforpost.h"

TOverforPost OverforPost;
