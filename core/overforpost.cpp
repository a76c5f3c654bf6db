/*
 * Defines the single global OverforPost object, of type TOverforPost.
 */
#include "core/overforpost.h"

TOverforPost OverforPost;
