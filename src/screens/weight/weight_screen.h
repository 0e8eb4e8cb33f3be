// Weight: the weight of an arrow without its point.
#pragma once

void weighWithoutPoint();
