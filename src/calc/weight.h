// The weight of an arrow without its point, from a point of known weight and
// three balance positions, by the balance of moments about the balance
// position with the point installed.
#pragma once

// Balance positions are inches from the point's seating shoulder; the point's
// own balance is measured from that shoulder toward the tip. Worked in
// extended precision, only the result rounded; a zero or negative denominator
// gives infinity or NaN as the arithmetic does.
float weightWithoutPoint(float pointWeight, float balanceWithoutPoint, float balanceWithPoint, float pointOnlyBalance);
