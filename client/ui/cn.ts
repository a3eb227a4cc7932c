import { clsx, type ClassValue } from 'clsx'
import { twMerge } from 'tailwind-merge'

/** Joins class values and lets a later conflicting utility class win. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs))
}
