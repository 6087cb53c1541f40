// Gives the code of the guides a program to be linked into.
int main() {}
