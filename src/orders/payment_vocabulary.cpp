/*
 * Tells whether a method is one that new payments and expenses may take.
 */
#include "orders/payment_vocabulary.h"

#include <algorithm>

namespace tavoline::orders {

bool is_payment_method(std::string_view method) {
    return std::find(kPaymentMethods.begin(), kPaymentMethods.end(), method) !=
           kPaymentMethods.end();
}

}  // namespace tavoline::orders
